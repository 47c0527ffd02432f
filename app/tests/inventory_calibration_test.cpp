// The shim inventory and the calibration backup.
#include "test_support.h"

namespace vorrel::testing {
namespace {

class InventoryTest : public BackendTest {};

TEST_F(InventoryTest, ListsByDiameterThenThicknessAndReadsVerifiedAsNonZero) {
  EXPECT_EQ(ok("list_inventory"), "[]");
  ok("save_inventory_row", R"({"row":{"id":"a","brand":"x","od_mm":5,"id_mm":1,"thickness_mm":0.2,"verified":false}})");
  ok("save_inventory_row", R"({"row":{"id":"b","brand":"x","od_mm":3,"id_mm":1,"thickness_mm":0.3,"verified":true,"more":1}})");
  ok("save_inventory_row", R"({"row":{"id":"c","brand":"x","od_mm":3,"id_mm":1,"thickness_mm":0.1,"verified":false}})");
  EXPECT_EQ(scalar("SELECT verified FROM shim_inventory WHERE id='b'"), "1");
  exec("INSERT INTO shim_inventory VALUES ('d','x',9,1,1,7)");
  EXPECT_EQ(ok("list_inventory"),
            R"([{"id":"c","brand":"x","od_mm":3.0,"id_mm":1.0,"thickness_mm":0.1,"verified":false},)"
            R"({"id":"b","brand":"x","od_mm":3.0,"id_mm":1.0,"thickness_mm":0.3,"verified":true},)"
            R"({"id":"a","brand":"x","od_mm":5.0,"id_mm":1.0,"thickness_mm":0.2,"verified":false},)"
            R"({"id":"d","brand":"x","od_mm":9.0,"id_mm":1.0,"thickness_mm":1.0,"verified":true}])");
  ok("save_inventory_row", R"({"row":{"id":"a","brand":"y","od_mm":5,"id_mm":1,"thickness_mm":0.2,"verified":false}})");
  EXPECT_EQ(count("shim_inventory"), 4);
}

TEST_F(InventoryTest, ARowOfAnotherKindFailsTheWholeList) {
  exec("INSERT INTO shim_inventory VALUES ('a','x',3,1,1,0)");
  exec("INSERT INTO shim_inventory VALUES ('b','x','wide',1,1,0)");
  EXPECT_EQ(err("list_inventory"), "Invalid column type Text at index: 2, name: od_mm");
  exec("UPDATE shim_inventory SET od_mm = 4, verified = 0.5 WHERE id = 'b'");
  EXPECT_EQ(err("list_inventory"), "Invalid column type Real at index: 5, name: verified");
}

class CalibrationTest : public BackendTest {};

TEST_F(CalibrationTest, ExportCarriesRowsSortedByKeyAndSkipsNonJsonQuietly) {
  EXPECT_EQ(ok("export_calibration"), R"({"version":1,"pistons":[]})");
  ok("save_piston", R"({"piston":)" + piston_json("p1") + "}");
  exec("INSERT INTO pistons VALUES ('junk','Fox','junk','theoretical',0,'not json')");
  ::testing::internal::CaptureStderr();
  const std::string exported = ok("export_calibration");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(exported,
            R"({"version":1,"pistons":[{"backing_runs":0,"bleed_area_max_m2":3e-6,"bleed_area_min_m2":1e-7,)"
            R"("bore_m":0.0635,"brand":"Fox","calibration":{"area_scale":1.0,"bleed_coeff_scale":1.0,)"
            R"("discharge_coeff_scale":1.0,"stack_lift_offset_pa":0.0},"calibration_state":"theoretical","id":"p1",)"
            R"("name":"Test piston","port_area_total_m2":0.0002,"port_count":6,"seat_radius_m":0.012,"shaft_m":0.022}]})");

  // Round trip: the import answers the count and the pistons stay readable.
  exec("DELETE FROM pistons");
  EXPECT_EQ(ok("import_calibration", R"({"backup":)" + exported + "}"), "1");
  EXPECT_EQ(scalar("SELECT brand || '|' || name || '|' || calibration_state || '|' || backing_runs FROM pistons"),
            "\"Fox\"|Test piston|theoretical|0");
  EXPECT_EQ(scalar("SELECT json FROM pistons").value().rfind(R"({"backing_runs":0,"bleed_area_max_m2":3e-6,)", 0), 0u);
  EXPECT_NE(ok("list_pistons").find(R"("id":"p1")"), std::string::npos);
  EXPECT_EQ(ok("export_calibration"), exported);
}

TEST_F(CalibrationTest, ImportDerivesColumnsFromWhateverEachEntryHolds) {
  EXPECT_EQ(ok("import_calibration", R"({"backup":[1,[]]})"), "0");
  EXPECT_EQ(count("pistons"), 0);
  const std::string doc = R"({"backup":{"pistons":[
      {"id":"k","brand":"King","name":"K","backing_runs":2.5},
      {"id":"n","backing_runs":-1,"calibration_state":"whatever"},
      {"id":"dup","name":"first"},{"id":"dup","name":"second","backing_runs":4},
      7,"text",[1],{"id":3}],"version":99,"other":true}})";
  EXPECT_EQ(ok("import_calibration", doc), "8");
  struct Case {
    const char* id;
    const char* columns;  // brand|name|calibration_state|backing_runs|json
  } cases[] = {
      {"k", R"("King"|K|theoretical|0|{"backing_runs":2.5,"brand":"King","id":"k","name":"K"})"},
      {"n", R"(||whatever|0|{"backing_runs":-1,"calibration_state":"whatever","id":"n"})"},
      {"dup", R"(|second|theoretical|4|{"backing_runs":4,"id":"dup","name":"second"})"},
      {"", R"(||theoretical|0|{"id":3})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(scalar(std::string("SELECT brand||'|'||name||'|'||calibration_state||'|'||backing_runs||'|'||json ") +
                     "FROM pistons WHERE id = '" + c.id + "'"),
              c.columns);
  }
  EXPECT_EQ(count("pistons"), 4);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ok("list_pistons"), "[]");
  EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(CalibrationTest, FailingEntryKeepsTheOnesBeforeIt) {
  // A trigger stands in for a write the database refuses.
  exec("CREATE TRIGGER refuse BEFORE INSERT ON pistons WHEN NEW.id = 'bad' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_EQ(err("import_calibration", R"({"backup":{"version":1,"pistons":[{"id":"a"},{"id":"bad"},{"id":"c"}]}})"),
            "refused");
  EXPECT_EQ(scalar("SELECT group_concat(id) FROM pistons"), "a");
}

}  // namespace
}  // namespace vorrel::testing
