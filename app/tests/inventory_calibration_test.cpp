// The shim inventory and the calibration backup.
#include <string>
#include <vector>

#include "test_support.h"

namespace vorrel::testing {
namespace {

// Adds nothing to BackendTest; it only gives the inventory cases their own fixture name.
class InventoryTest : public BackendTest {};

// Rows are listed by od_mm, then thickness_mm. The verified column is read as a boolean, and any
// non-zero integer counts as true.
TEST_F(InventoryTest, ListsByDiameterThenThicknessAndReadsVerifiedAsNonZero) {
  // An empty table lists as an empty JSON array, not as an error.
  EXPECT_EQ(ok("list_inventory"), "[]");
  ok("save_inventory_row", R"({"row":{"id":"a","brand":"x","od_mm":5,"id_mm":1,"thickness_mm":0.2,"verified":false}})");
  // The extra member "more" does not make the save fail.
  ok("save_inventory_row", R"({"row":{"id":"b","brand":"x","od_mm":3,"id_mm":1,"thickness_mm":0.3,"verified":true,"more":1}})");
  ok("save_inventory_row", R"({"row":{"id":"c","brand":"x","od_mm":3,"id_mm":1,"thickness_mm":0.1,"verified":false}})");
  EXPECT_EQ(scalar("SELECT verified FROM shim_inventory WHERE id='b'"), "1");
  // This raw insert bypasses save_inventory_row, so verified holds 7 rather than 0 or 1. The
  // listing must still read it as true.
  exec("INSERT INTO shim_inventory VALUES ('d','x',9,1,1,7)");
  // Traced order: c and b share od 3 and are split by thickness, 0.1 before 0.3. Then come a at 5
  // and d at 9. Whole numbers come back as reals such as 3.0.
  EXPECT_EQ(ok("list_inventory"),
            R"([{"id":"c","brand":"x","od_mm":3.0,"id_mm":1.0,"thickness_mm":0.1,"verified":false},)"
            R"({"id":"b","brand":"x","od_mm":3.0,"id_mm":1.0,"thickness_mm":0.3,"verified":true},)"
            R"({"id":"a","brand":"x","od_mm":5.0,"id_mm":1.0,"thickness_mm":0.2,"verified":false},)"
            R"({"id":"d","brand":"x","od_mm":9.0,"id_mm":1.0,"thickness_mm":1.0,"verified":true}])");
  // Saving id "a" again with a new brand replaces the row rather than adding one, so the count
  // stays at 4.
  ok("save_inventory_row", R"({"row":{"id":"a","brand":"y","od_mm":5,"id_mm":1,"thickness_mm":0.2,"verified":false}})");
  EXPECT_EQ(count("shim_inventory"), 4);
}

// One row with a wrongly typed column fails the whole listing. The message names the SQLite
// storage class, the column index and the column name.
TEST_F(InventoryTest, ARowOfAnotherKindFailsTheWholeList) {
  exec("INSERT INTO shim_inventory VALUES ('a','x',3,1,1,0)");
  // Puts text into od_mm, which is column index 2.
  exec("INSERT INTO shim_inventory VALUES ('b','x','wide',1,1,0)");
  EXPECT_EQ(err("list_inventory"), "Invalid column type Text at index: 2, name: od_mm");
  // Once od_mm is fixed, a real 0.5 in verified (index 5) still fails, because verified must hold
  // an integer.
  exec("UPDATE shim_inventory SET od_mm = 4, verified = 0.5 WHERE id = 'b'");
  EXPECT_EQ(err("list_inventory"), "Invalid column type Real at index: 5, name: verified");
}

// Adds nothing to BackendTest; CalibrationImportTest builds on it.
class CalibrationTest : public BackendTest {};

// The export wraps pistons in a version 1 document. A row whose json column does not parse is left
// out without anything written to stderr.
TEST_F(CalibrationTest, ExportCarriesRowsSortedByKeyAndSkipsNonJsonQuietly) {
  EXPECT_EQ(ok("export_calibration"), R"({"version":1,"pistons":[]})");
  ok("save_piston", R"({"piston":)" + piston_json("p1") + "}");
  // Inserted directly, so the json column holds text that is not JSON.
  exec("INSERT INTO pistons VALUES ('junk','Fox','junk','theoretical',0,'not json')");
  ::testing::internal::CaptureStderr();
  // Stderr is captured around the export only, so the empty check covers just the skipped row.
  const std::string exported = ok("export_calibration");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // Members appear in byte order of their keys, inside the nested calibration object too. The junk
  // row is absent.
  EXPECT_EQ(exported,
            R"({"version":1,"pistons":[{"backing_runs":0,"bleed_area_max_m2":3e-6,"bleed_area_min_m2":1e-7,)"
            R"("bore_m":0.0635,"brand":"Fox","calibration":{"area_scale":1.0,"bleed_coeff_scale":1.0,)"
            R"("discharge_coeff_scale":1.0,"stack_lift_offset_pa":0.0},"calibration_state":"theoretical","id":"p1",)"
            R"("name":"Test piston","port_area_total_m2":0.0002,"port_count":6,"seat_radius_m":0.012,"shaft_m":0.022}]})");

  // Round trip: the import answers the count and the pistons stay readable.
  exec("DELETE FROM pistons");
  // The import answers how many entries it took, here 1.
  EXPECT_EQ(ok("import_calibration", R"({"backup":)" + exported + "}"), "1");
  // The expected text has the brand column with its JSON quotes, while name, state and runs are
  // plain.
  EXPECT_EQ(scalar("SELECT brand || '|' || name || '|' || calibration_state || '|' || backing_runs FROM pistons"),
            "\"Fox\"|Test piston|theoretical|0");
  // The stored json begins with the exported piston text, so the entry is kept as it arrived.
  EXPECT_EQ(scalar("SELECT json FROM pistons").value().rfind(R"({"backing_runs":0,"bleed_area_max_m2":3e-6,)", 0), 0u);
  EXPECT_NE(ok("list_pistons").find(R"("id":"p1")"), std::string::npos);
  // A second export of the imported data is byte-identical to the first.
  EXPECT_EQ(ok("export_calibration"), exported);
}

// A document of the given entries (each a JSON text) as the import's argument.
std::string backup_args(const std::vector<std::string>& entries, const std::string& version = "1") {
  // For example, entries {"1","2"} with version "1" give {"backup":{"version":1,"pistons":[1,2]}}.
  std::string doc = R"({"backup":{"version":)" + version + R"(,"pistons":[)";
  // A comma goes before every entry except the first.
  for (std::size_t i = 0; i < entries.size(); ++i) doc += (i ? "," : "") + entries[i];
  // Closes the pistons array, the backup object and the outer arguments object.
  return doc + "]}}";
}

// pistons_table gives a text form of the whole pistons table. Tests take it before and after a
// refused import to show nothing changed.
class CalibrationImportTest : public CalibrationTest {
 protected:
  std::string pistons_table() { return rows("pistons"); }
};

TEST_F(CalibrationImportTest, StoresEachPistonWithItsColumnsAndItsEntryAsJson) {
  // The backup may also be an array of version and pistons. An empty pistons array stores nothing
  // and answers 0.
  EXPECT_EQ(ok("import_calibration", R"({"backup":[1,[]]})"), "0");
  EXPECT_EQ(count("pistons"), 0);
  std::string king = piston_json("k", "K");
  // 13 is the length of "brand":"Fox".
  king.replace(king.find(R"("brand":"Fox")"), 13, R"("brand":"King")");
  // 16 is the length of "backing_runs":0. The added "notes" member has no column but must survive
  // in the stored json.
  king.replace(king.find(R"("backing_runs":0)"), 16, R"("backing_runs":2,"notes":"kept in json")");
  std::string calibrated = piston_json("c", "C");
  // 33 is the length of "calibration_state":"theoretical". The state given as an object still
  // fills the column with "calibrated".
  calibrated.replace(calibrated.find(R"("calibration_state":"theoretical")"), 33,
                     R"("calibration_state":{"calibrated":null})");
  // A 13-element positional piston. Its id, brand, name, state and final runs value fill the
  // columns, as the "arr" case shows.
  const std::string positional =
      R"(["arr","Fox","A",0.0635,0.022,6,0.0002,1e-7,3e-6,0.012,"theoretical",[1,1,1,0],3])";
  // The id "dup" appears twice and the later entry wins. Version 99 is not rejected.
  std::string doc = backup_args({king, calibrated, piston_json("dup", "first"), piston_json("dup", "second"), positional},
                                "99");
  // Inserts before the closing "}}", so the unknown member lands in the backup object after the
  // pistons array, and it is ignored.
  doc.insert(doc.size() - 2, R"(,"other":true)");
  // Answers 5 because it counts entries, including both copies of "dup", though only 4 rows
  // result.
  EXPECT_EQ(ok("import_calibration", doc), "5");
  struct Case {
    const char* id;
    const char* columns;  // brand|name|calibration_state|backing_runs, then the start of json
  } cases[] = {
      {"k", R"("King"|K|theoretical|2|{"backing_runs":2,"bleed_area_max_m2":3e-6,)"},
      {"c", R"("Fox"|C|calibrated|0|{"backing_runs":0,)"},
      {"dup", R"("Fox"|second|theoretical|0|{"backing_runs":0,)"},
      {"arr", R"("Fox"|A|theoretical|3|["arr","Fox","A",0.0635,0.022,6,0.0002,1e-7,3e-6,0.012,"theoretical",[1,1,1,0],3])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // value_or("") turns a missing row into a failed comparison instead of a throw.
    const std::string row = scalar(std::string("SELECT brand||'|'||name||'|'||calibration_state||'|'||backing_runs||'|'||"
                                               "json FROM pistons WHERE id = '") + c.id + "'")
                                .value_or("");
    // Only a prefix is compared, because the json tail is long.
    EXPECT_EQ(row.substr(0, std::string(c.columns).size()), c.columns);
  }
  EXPECT_NE(scalar("SELECT json FROM pistons WHERE id = 'k'").value().find(R"("notes":"kept in json")"),
            std::string::npos);
  EXPECT_EQ(count("pistons"), 4);
  // Every stored entry is a piston the list and the single reads find.
  const std::string list = ok("list_pistons");
  for (const char* id : {"k", "c", "dup", "arr"}) {
    SCOPED_TRACE(id);
    EXPECT_NE(list.find(std::string(R"("id":")") + id + '"'), std::string::npos);
    // Each imported piston must also be found by a single-piston read, which answers an array.
    EXPECT_EQ(ok("shim_options", std::string(R"({"pistonId":")") + id + R"("})").front(), '[');
  }
}

TEST_F(CalibrationImportTest, AnEntryThatIsNoPistonRefusesTheWholeDocument) {
  // Seeding first gives the table existing rows, including king-3.0, that a refused import must
  // not touch.
  ok("seed_defaults");
  const std::string before = pistons_table();
  const std::string valid = piston_json("new-1");
  std::string bore_null = piston_json("new-2");
  // 15 is the length of "bore_m":0.0635.
  bore_null.replace(bore_null.find(R"("bore_m":0.0635)"), 15, R"("bore_m":null)");
  std::string runs_fraction = piston_json("new-3");
  runs_fraction.replace(runs_fraction.find(R"("backing_runs":0)"), 16, R"("backing_runs":2.5)");
  std::string runs_negative = piston_json("new-4");
  runs_negative.replace(runs_negative.find(R"("backing_runs":0)"), 16, R"("backing_runs":-1)");
  std::string state_unknown = piston_json("new-5");
  // 13 is the length of "theoretical" with its quotes. The first match is the state value.
  state_unknown.replace(state_unknown.find(R"("theoretical")"), 13, R"("whatever")");
  struct Case {
    const char* label;
    std::vector<std::string> entries;
    const char* message;
  } cases[] = {
      {"overwrite of a seeded piston", {R"({"id":"king-3.0"})"}, "backup entry 1: missing field `brand`"},
      {"the same inside a valid file", {valid, R"({"id":"king-3.0"})", piston_json("new-9")},
       "backup entry 2: missing field `brand`"},
      {"numbers", {"1", "2", "3"}, "backup entry 1: invalid type: integer `1`, expected struct Piston"},
      {"a string", {valid, R"("text")"}, R"(backup entry 2: invalid type: string "text", expected struct Piston)"},
      {"a short array", {R"(["short"])"}, "backup entry 1: invalid length 1, expected struct Piston with 13 elements"},
      {"an empty object", {"{}"}, "backup entry 1: missing field `id`"},
      {"an id that is no string", {R"({"id":3})"}, "backup entry 1: invalid type: integer `3`, expected a string"},
      {"a null bore", {valid, valid, bore_null}, "backup entry 3: invalid type: null, expected f64"},
      {"fractional runs", {runs_fraction}, "backup entry 1: invalid type: floating point `2.5`, expected u64"},
      {"negative runs", {runs_negative}, "backup entry 1: invalid value: integer `-1`, expected u64"},
      {"an unknown state", {state_unknown},
       "backup entry 1: unknown variant `whatever`, expected one of `theoretical`, `partially_calibrated`, "
       "`calibrated`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each refusal is checked against the same snapshot, so no case may leave partial writes.
    EXPECT_EQ(err("import_calibration", backup_args(c.entries)), c.message);
    EXPECT_EQ(pistons_table(), before);
  }
  EXPECT_NE(ok("list_pistons").find(R"("id":"king-3.0")"), std::string::npos);
}

// The document has king-3.0 first, then p1 to p20000.
TEST_F(CalibrationImportTest, AFailingWriteLeavesThePistonsAsTheyWere) {
  ok("seed_defaults");
  std::vector<std::string> entries;
  for (int i = 1; i <= 20000; ++i) entries.push_back(piston_json("p" + std::to_string(i)));
  // Placed first, so the seeded king-3.0 is replaced before any failure comes.
  entries.insert(entries.begin(), piston_json("king-3.0", "Replaced King"));
  const std::string doc = backup_args(entries);
  struct Case {
    const char* label;
    const char* setup;
    const char* undo;
    const char* message;
  } cases[] = {
      // A trigger stands in for a write the database refuses: the 50th insert.
      {"refused 50th insert",
       "CREATE TRIGGER refuse BEFORE INSERT ON pistons WHEN NEW.id = 'p49' BEGIN SELECT RAISE(ABORT, 'refused'); END",
       "DROP TRIGGER refuse", "refused"},
      // A file that may not grow stands in for a full disk.
      {"full disk", "PRAGMA max_page_count = 20", "PRAGMA max_page_count = 1073741823", "database or disk is full"},
  };
  // The snapshot is taken after seeding. Equality after each failure shows that even the king-3.0
  // replacement was undone.
  const std::string before = pistons_table();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    exec(c.setup);
    EXPECT_EQ(err("import_calibration", doc), c.message);
    // Removes the trigger or restores the page limit before the next case, so the final import can
    // succeed.
    exec(c.undo);
    EXPECT_EQ(pistons_table(), before);
  }
  // The same document, now free to be written, is stored whole.
  EXPECT_EQ(ok("import_calibration", doc), "20001");
  // 6 seeded plus 20000 new gives 20006. The replaced king-3.0 adds no row.
  EXPECT_EQ(count("pistons"), 20006);
}

TEST_F(CalibrationImportTest, ImportingTheExportStoresExactlyTheExportedEntries) {
  ok("seed_defaults");
  const std::string exported = ok("export_calibration");
  // Answers 6, one for each seeded piston.
  EXPECT_EQ(ok("import_calibration", R"({"backup":)" + exported + "}"), "6");
  // Joining the stored json in rowid order and wrapping it as an export must reproduce the export.
  // So each entry is stored verbatim, and the rows end in the export's order.
  const std::string stored = R"({"version":1,"pistons":[)" +
                             scalar("SELECT group_concat(json, ',') FROM (SELECT json FROM pistons ORDER BY rowid)").value() +
                             "]}";
  EXPECT_EQ(stored, exported);
  EXPECT_EQ(ok("export_calibration"), exported);
}

}  // namespace
}  // namespace vorrel::testing
