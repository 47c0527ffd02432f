// Opening the database file: settings, schema, reopening, refusals.
#include <fstream>

#include "db/rows.h"
#include "test_support.h"

namespace vorrel::testing {
namespace {

class DbOpenTest : public BackendTest {};

// Lists the schema in creation order (by rowid). The only indexes allowed are the automatic ones
// SQLite makes for PRIMARY KEY or UNIQUE constraints, so any explicit CREATE INDEX fails this
// test.
TEST_F(DbOpenTest, NewFileGetsExactlyTheEightTablesInOrder) {
  std::string names;
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw(), "SELECT type, name FROM sqlite_master ORDER BY rowid", -1, &st, nullptr),
            SQLITE_OK);
  while (sqlite3_step(st) == SQLITE_ROW) {
    const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    if (type == "index") {
      EXPECT_EQ(name.rfind("sqlite_autoindex_", 0), 0u) << name;
      continue;
    }
    EXPECT_EQ(type, "table");
    names += name + " ";
  }
  sqlite3_finalize(st);
  // Each name is followed by one space, which is why there is a trailing space after
  // shim_inventory.
  EXPECT_EQ(names, "vehicles shocks pistons stacks dyno_runs sessions corrections shim_inventory ");
}

TEST_F(DbOpenTest, ColumnsTypesAndConstraints) {
  struct Case {
    const char* table;
    const char* columns;  // name:type:notnull:pk per column
  } cases[] = {
      {"vehicles", "id:TEXT:0:1 make:TEXT:1:0 model:TEXT:1:0 year:INTEGER:0:0 json:TEXT:1:0 updated_at:INTEGER:1:0 "},
      {"shocks", "id:TEXT:0:1 vehicle_id:TEXT:1:0 corner:TEXT:1:0 json:TEXT:1:0 "},
      {"pistons",
       "id:TEXT:0:1 brand:TEXT:1:0 name:TEXT:1:0 calibration_state:TEXT:1:0 backing_runs:INTEGER:1:0 json:TEXT:1:0 "},
      {"stacks", "id:TEXT:0:1 json:TEXT:1:0 created_at:INTEGER:1:0 "},
      {"dyno_runs",
       "id:TEXT:0:1 vehicle_id:TEXT:1:0 corner:TEXT:1:0 stack_id:TEXT:1:0 piston_id:TEXT:1:0 json:TEXT:1:0 "
       "created_at:INTEGER:1:0 "},
      {"sessions", "id:TEXT:0:1 vehicle_id:TEXT:1:0 corner:TEXT:1:0 json:TEXT:1:0 created_at:INTEGER:1:0 "},
      {"corrections", "id:TEXT:0:1 run_id:TEXT:1:0 json:TEXT:1:0 created_at:INTEGER:1:0 "},
      {"shim_inventory",
       "id:TEXT:0:1 brand:TEXT:1:0 od_mm:REAL:1:0 id_mm:REAL:1:0 thickness_mm:REAL:1:0 verified:INTEGER:1:0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    std::string got;
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw(), (std::string("PRAGMA table_info(") + c.table + ")").c_str(), -1, &st, nullptr),
              SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW) {
      // Columns 1, 2, 3 and 5 of table_info are the name, declared type, notnull and pk, which
      // match the name:type:notnull:pk strings above. Adding, dropping, retyping or reordering a
      // column changes the string.
      got += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) + ":" +
             reinterpret_cast<const char*>(sqlite3_column_text(st, 2)) + ":" +
             std::to_string(sqlite3_column_int(st, 3)) + ":" + std::to_string(sqlite3_column_int(st, 5)) + " ";
    }
    sqlite3_finalize(st);
    EXPECT_EQ(got, c.columns);
  }
  // verified defaults to 0. shocks declares no foreign key, even though foreign key enforcement is
  // on.
  EXPECT_EQ(scalar("SELECT dflt_value FROM pragma_table_info('shim_inventory') WHERE name='verified'"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM pragma_foreign_key_list('shocks')"), "0");
}

TEST_F(DbOpenTest, WalForeignKeysAndBusyTimeout) {
  // These are the settings the connection carries after open: a write-ahead journal, enforced
  // foreign keys, and a 5000 ms wait on a locked database.
  EXPECT_EQ(scalar("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(scalar("PRAGMA foreign_keys"), "1");
  EXPECT_EQ(scalar("PRAGMA busy_timeout"), "5000");
}

TEST_F(DbOpenTest, ReopeningKeepsRowsAndTables) {
  // The row leaves verified out, so the default 0 shows.
  exec("INSERT INTO shim_inventory (id, brand, od_mm, id_mm, thickness_mm) VALUES ('a','b',1,2,3)");
  EXPECT_EQ(scalar("SELECT verified FROM shim_inventory"), "0");
  const auto schema = scalar("SELECT group_concat(sql, ';') FROM sqlite_master");
  // The first connection closes before db::open runs again. state_ is rebuilt because count and
  // scalar read through it. An unchanged sqlite_master text shows that opening an existing file
  // rewrites no table.
  state_.reset();
  std::string error;
  auto again = db::open(path_, &error);
  ASSERT_NE(again, nullptr) << error;
  state_ = std::make_unique<AppState>(std::move(again));
  EXPECT_EQ(count("shim_inventory"), 1);
  EXPECT_EQ(scalar("SELECT group_concat(sql, ';') FROM sqlite_master"), schema);
}

TEST_F(DbOpenTest, ShockRowsAreUniquePerVehicleAndCorner) {
  exec("INSERT INTO shocks VALUES ('v:FrontLeft','v','FrontLeft','{}')");
  char* msg = nullptr;
  // This row has a different id but the same vehicle and corner, and it is refused. INSERT OR
  // REPLACE on the first id then overwrites that row in place, which leaves one row.
  EXPECT_NE(sqlite3_exec(raw(), "INSERT INTO shocks VALUES ('other','v','FrontLeft','{}')", nullptr, nullptr, &msg),
            SQLITE_OK);
  sqlite3_free(msg);
  exec("INSERT OR REPLACE INTO shocks VALUES ('v:FrontLeft','v','FrontLeft','{\"x\":1}')");
  EXPECT_EQ(count("shocks"), 1);
}

// A vehicles table that already exists with other columns is kept as it is. open succeeds,
// commands on that table fail with SQLite's message, and the other tables are still created, as
// the empty inventory list shows.
TEST(DbOpen, ExistingTableWithOtherColumnsIsLeftAlone) {
  TempDir dir;
  const std::string path = dir.file("db.sqlite");
  {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, "CREATE TABLE vehicles (id TEXT, other INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
  }
  std::string error;
  auto conn = db::open(path, &error);
  ASSERT_NE(conn, nullptr) << error;
  AppState state(std::move(conn));
  auto out = dispatch(&state, "list_vehicles", valving::json::Value());
  EXPECT_EQ(out.status, InvokeOutcome::Status::error);
  EXPECT_EQ(out.text, "no such column: json");
  EXPECT_EQ(dispatch(&state, "list_inventory", valving::json::Value()).text, "[]");
}

// Each refusal returns nullptr and sets error to exactly the listed text. The NUL case is built
// with an explicit length of 3, so the NUL stays inside the path.
TEST(DbOpen, RefusesWhatCannotBeADatabase) {
  TempDir dir;
  const std::string junk = dir.file("junk.sqlite");
  std::ofstream(junk) << "this is not a database, just some text that is long enough to have a header";
  struct Case {
    const char* label;
    std::string path;
    const char* message;
  } cases[] = {
      {"not a database", junk, "file is not a database"},
      {"missing directory", dir.file("no/such/dir/db.sqlite"), "unable to open database file"},
      {"NUL in path", std::string("a\0b", 3), "path contains a NUL character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string error;
    EXPECT_EQ(db::open(c.path, &error), nullptr);
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace vorrel::testing
