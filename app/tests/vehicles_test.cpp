// Vehicle, shock and run commands through the dispatcher.
#include <thread>

#include "test_support.h"

namespace vorrel::testing {
namespace {

// Fixture whose save helper stores one vehicle through the dispatcher, as every test here does.
class VehiclesTest : public BackendTest {
 protected:
  // Wraps the vehicle JSON as the "vehicle" member of the arguments; a successful save answers the
  // text null.
  void save(const std::string& vehicle) { EXPECT_EQ(ok("save_vehicle", R"({"vehicle":)" + vehicle + "}"), "null"); }
};

TEST_F(VehiclesTest, SaveWritesRowAndGetReadsItBack) {
  save(vehicle_json("veh1"));
  // Make, model and year must be copied out of the JSON into their own columns, joined here with
  // bars to check all three at once.
  EXPECT_EQ(scalar("SELECT make || '|' || model || '|' || year FROM vehicles WHERE id = 'veh1'"), "Toyota|Tacoma|2019");
  const std::string stored = scalar("SELECT json FROM vehicles").value();
  // The stored JSON is compact, with no spaces.
  EXPECT_EQ(stored.find(' '), std::string::npos);
  // rfind at position 0 tests for a prefix: members are written in this order, with notes an empty
  // string.
  EXPECT_EQ(stored.rfind(R"({"id":"veh1","make":"Toyota","model":"Tacoma","year":2019,"notes":"",)", 0), 0u) << stored;
  const long long updated = std::stoll(scalar("SELECT updated_at FROM vehicles").value());
  // updated_at is expected on a millisecond scale, above 1'700'000'000'000.
  EXPECT_GT(updated, 1'700'000'000'000);
  // get and list hand back the stored text byte for byte, list wrapping the rows in brackets.
  EXPECT_EQ(ok("get_vehicle", R"({"id":"veh1"})"), stored);
  EXPECT_EQ(ok("list_vehicles"), "[" + stored + "]");
}

TEST_F(VehiclesTest, VehicleWithoutYearStoresNull) {
  std::string v = vehicle_json("noyear");
  // Cuts the 12 characters "year":2019, so the record has no year member.
  v.replace(v.find(R"("year":2019,)"), 12, "");
  save(v);
  EXPECT_EQ(scalar("SELECT year FROM vehicles"), "NULL");
  const std::string got = ok("get_vehicle", R"({"id":"noyear"})");
  EXPECT_NE(got.find(R"("year":null)"), std::string::npos) << got;
}

TEST_F(VehiclesTest, ListIsNewestSaveFirstAndReplacesById) {
  save(vehicle_json("a"));
  // The 3 ms pauses give each save a distinct millisecond updated_at, so the newest-first order is
  // fixed.
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  save(vehicle_json("b"));
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  // Saving id a again replaces its row, leaving two rows, and makes it the newest, so a lists
  // before b.
  save(vehicle_json("a", "Ford"));
  EXPECT_EQ(count("vehicles"), 2);
  const std::string list = ok("list_vehicles");
  EXPECT_LT(list.find(R"("id":"a")"), list.find(R"("id":"b")")) << list;
  EXPECT_NE(list.find("Ford"), std::string::npos);
}

TEST_F(VehiclesTest, GetAndDeleteOfMissingIdsAnswerNull) {
  // An empty or unknown id answers null rather than an error.
  EXPECT_EQ(ok("get_vehicle", R"({"id":""})"), "null");
  EXPECT_EQ(ok("delete_vehicle", R"({"id":"nothing"})"), "null");
  EXPECT_EQ(count("vehicles"), 0);
}

TEST_F(VehiclesTest, DeleteLeavesShocksAndRunsOfTheVehicle) {
  save(vehicle_json("veh1"));
  ok("save_shock", R"({"vehicleId":"veh1","corner":"FrontLeft","shock":)" + shock_json() + "}");
  // The run is inserted with SQL, without going through a command.
  exec("INSERT INTO dyno_runs VALUES ('r1','veh1','FrontLeft','s','p','" + run_json("r1") + "',5)");
  EXPECT_EQ(ok("delete_vehicle", R"({"id":"veh1"})"), "null");
  EXPECT_EQ(ok("get_vehicle", R"({"id":"veh1"})"), "null");
  // Deleting a vehicle leaves its shock and run rows in place.
  EXPECT_NE(ok("get_shock", R"({"vehicleId":"veh1","corner":"FrontLeft"})"), "null");
  EXPECT_NE(ok("list_runs", R"({"vehicleId":"veh1"})"), "[]");
}

TEST_F(VehiclesTest, ShocksAreKeptPerCorner) {
  const std::string vid = "o'brien:truck";  // quotes and colons are ordinary id characters
  const auto args = [&](const char* corner, const std::string& shock) {
    return R"({"vehicleId":")" + vid + R"(","corner":")" + corner + R"(","shock":)" + shock + "}";
  };
  EXPECT_EQ(ok("save_shock", args("FrontLeft", shock_json("p1"))), "null");
  EXPECT_EQ(ok("save_shock", args("RearRight", shock_json("p2"))), "null");
  // A second FrontLeft save replaces the first, so only two rows remain.
  EXPECT_EQ(ok("save_shock", args("FrontLeft", shock_json("p3"))), "null");
  EXPECT_EQ(count("shocks"), 2);
  // The row id is vehicleId:corner; the SQL literal doubles the quote.
  EXPECT_EQ(scalar("SELECT vehicle_id || '|' || corner FROM shocks WHERE id = 'o''brien:truck:FrontLeft'"),
            vid + "|FrontLeft");
  EXPECT_EQ(scalar("SELECT json FROM shocks WHERE corner = 'FrontLeft'"), shock_json("p3"));
  EXPECT_EQ(ok("get_shock", R"({"vehicleId":")" + vid + R"(","corner":"FrontLeft"})"), shock_json("p3"));
  EXPECT_EQ(ok("get_shock", R"({"vehicleId":")" + vid + R"(","corner":"FrontRight"})"), "null");
}

TEST_F(VehiclesTest, UnreadableStoredRecordsCountAsAbsent) {
  // This JSON holds only a brand, so reading it fails and get answers null.
  exec("INSERT INTO shocks VALUES ('v:FrontLeft','v','FrontLeft','{\"brand\":\"Fox\"}')");
  EXPECT_EQ(ok("get_shock", R"({"vehicleId":"v","corner":"FrontLeft"})"), "null");
  // An array is no vehicle record, so it is treated as absent.
  exec("INSERT INTO vehicles (id, make, model, json, updated_at) VALUES ('v','m','m','[1,2]',1)");
  EXPECT_EQ(ok("get_vehicle", R"({"id":"v"})"), "null");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ok("list_vehicles"), "[]");
  const std::string err = ::testing::internal::GetCapturedStderr();
  // list drops the unreadable row and reports it on stderr.
  EXPECT_EQ(err.rfind("db: skipping malformed row: ", 0), 0u) << err;
}

TEST_F(VehiclesTest, RunsAreListedPerVehicleNewestFirst) {
  const std::string vid = "it's";
  // The doubled quote is SQL escaping, so the stored vehicle id is it's, which matches vid in the
  // expected list.
  exec("INSERT INTO dyno_runs VALUES ('old','it''s','FrontLeft','s','p','" + run_json("old", "it''s") + "',100)");
  exec("INSERT INTO dyno_runs VALUES ('new','it''s','FrontLeft','s','p','" + run_json("new", "it''s") + "',200)");
  exec("INSERT INTO dyno_runs VALUES ('other','x','FrontLeft','s','p','" + run_json("other", "x") + "',300)");
  const std::string list = ok("list_runs", R"({"vehicleId":"it's"})");
  // Runs of the vehicle come newest first by the last column; the run of vehicle x is left out.
  EXPECT_EQ(list, "[" + run_json("new", vid) + "," + run_json("old", vid) + "]");
  EXPECT_EQ(ok("list_runs", R"({"vehicleId":"nobody"})"), "[]");
}

}  // namespace
}  // namespace vorrel::testing
