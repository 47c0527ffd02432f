// Seeding, pistons and shim options.
#include <regex>
#include <set>

#include "test_support.h"

namespace vorrel::testing {
namespace {

class PistonsTest : public BackendTest {};

TEST_F(PistonsTest, SeedingFillsEmptyTablesOnce) {
  // Seeding answers JSON null.
  EXPECT_EQ(ok("seed_defaults"), "null");
  EXPECT_EQ(count("pistons"), 6);
  // All six seeded pistons must be theoretical, with no backing runs, and branded Fox or King.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM pistons WHERE calibration_state = 'theoretical' AND backing_runs = 0 "
                   "AND brand IN ('Fox','King')"),
            "6");
  // The name column must match the name inside the stored json.
  EXPECT_EQ(scalar("SELECT brand || '|' || name FROM pistons WHERE id = 'king-2.5'"), "King|" +
            scalar("SELECT json_extract(json, '$.name') FROM pistons WHERE id = 'king-2.5'").value());
  EXPECT_EQ(count("shim_inventory"), 30);
  // All thirty shim sizes must be generic, unverified, and have a 12.7 mm bore.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM shim_inventory WHERE brand = 'generic' AND verified = 0 AND id_mm = 12.7"),
            "30");
  // Each id must have the shape of a version-4 UUID.
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> ids;
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw(), "SELECT id, od_mm FROM shim_inventory ORDER BY rowid", -1, &st, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // EXPECT_EQ rather than a tolerance: the stored value must equal this double expression bit for
  // bit.
  EXPECT_EQ(sqlite3_column_double(st, 1), 0.90 * 0.05867 * 1000.0);  // unrounded double product
  do {
    const std::string id = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    EXPECT_TRUE(std::regex_match(id, uuid)) << id;
    ids.insert(id);
  } while (sqlite3_step(st) == SQLITE_ROW);
  sqlite3_finalize(st);
  // Thirty distinct ids, so no two generated ids repeat.
  EXPECT_EQ(ids.size(), 30u);

  // A second seeding must leave both tables exactly as they were.
  const std::string before = ok("export_calibration") + ok("list_inventory");
  EXPECT_EQ(ok("seed_defaults"), "null");
  EXPECT_EQ(ok("export_calibration") + ok("list_inventory"), before);
}

// A non-empty pistons table blocks piston seeding, while the empty inventory is still seeded.
TEST_F(PistonsTest, TablesAreJudgedApart) {
  ok("save_piston", R"({"piston":)" + piston_json("mine") + "}");
  ok("seed_defaults");
  EXPECT_EQ(count("pistons"), 1);
  EXPECT_EQ(count("shim_inventory"), 30);
}

// A seeding that fails half-way keeps nothing of that table, and the next
// one seeds it whole. The trigger refuses the third row of one table.
TEST_F(PistonsTest, SeedingFailingHalfWayLeavesTheTableEmpty) {
  // Seeds a separate fresh database to get the reference piston list.
  const std::string fresh_pistons = [] {
    TempDir dir;
    AppState other(db::open(dir.file("other.sqlite"), nullptr));
    dispatch(&other, "seed_defaults", parse_or_die("{}"));
    return dispatch(&other, "list_pistons", parse_or_die("{}")).text;
  }();
  struct Case {
    const char* table;
    long long pistons_after, inventory_after;  // rows left by the failed seeding
  } cases[] = {{"pistons", 0, 0}, {"shim_inventory", 6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    // The trigger fires once the table already holds 2 rows, refusing the third insert.
    exec(std::string("CREATE TRIGGER refuse_third BEFORE INSERT ON ") + c.table + " WHEN (SELECT COUNT(*) FROM " +
         c.table + ") = 2 BEGIN SELECT RAISE(ABORT, 'third row refused'); END");
    EXPECT_EQ(err("seed_defaults"), "third row refused");
    // In the shim_inventory case the six pistons stay, because each table is seeded and committed
    // on its own.
    EXPECT_EQ(count("pistons"), c.pistons_after);
    EXPECT_EQ(count("shim_inventory"), c.inventory_after);
    exec("DROP TRIGGER refuse_third");
  }
  EXPECT_EQ(ok("seed_defaults"), "null");
  EXPECT_EQ(count("pistons"), 6);
  EXPECT_EQ(count("shim_inventory"), 30);
  EXPECT_EQ(ok("list_pistons"), fresh_pistons);
  // The failed seedings left no transaction open: a plain write commits.
  ok("save_piston", R"({"piston":)" + piston_json("mine") + "}");
  // Autocommit being on shows no transaction was left open.
  EXPECT_TRUE(sqlite3_get_autocommit(raw()));
}

// Byte order puts "B" before "a" and "a" before "b".
TEST_F(PistonsTest, SaveReplacesAndListSortsByteWise) {
  for (const char* name : {"b", "B", "a"}) ok("save_piston", R"({"piston":)" + piston_json(name, name) + "}");
  // Saving "a" again replaces it, so three rows remain.
  ok("save_piston", R"({"piston":)" + piston_json("a", "a") + "}");
  EXPECT_EQ(count("pistons"), 3);
  const std::string list = ok("list_pistons");
  const auto at = [&](const char* id) { return list.find(std::string(R"("id":")") + id + "\""); };
  EXPECT_LT(at("B"), at("a"));
  EXPECT_LT(at("a"), at("b"));
  EXPECT_EQ(scalar("SELECT brand || '|' || calibration_state || '|' || backing_runs FROM pistons WHERE id = 'a'"),
            "Fox|theoretical|0");
  EXPECT_EQ(scalar("SELECT json FROM pistons WHERE id = 'a'"), piston_json("a", "a"));
}

TEST_F(PistonsTest, ShimOptionsFollowTheBoreOnly) {
  EXPECT_EQ(err("shim_options", R"({"pistonId":"nope"})"), "piston nope not found");
  ok("save_piston", R"({"piston":)" + piston_json("p1") + "}");
  const std::string sizes = ok("shim_options", R"({"pistonId":"p1"})");
  // Options come in metres, starting with this size.
  EXPECT_EQ(sizes.rfind(R"([{"od_m":0.05715,"id_m":0.0127,"thickness_m":0.0001524},)", 0), 0u) << sizes;
  EXPECT_EQ(std::count(sizes.begin(), sizes.end(), '{'), 30);
  // Adding an inventory row leaves the options unchanged.
  ok("save_inventory_row", R"({"row":["x","y",1,2,3,false]})");
  EXPECT_EQ(ok("shim_options", R"({"pistonId":"p1"})"), sizes);
}

}  // namespace
}  // namespace vorrel::testing
