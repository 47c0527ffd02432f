// Names, argument forms and argument errors of the command handler.
#include "lib/command_table.h"
#include "test_support.h"

namespace vorrel::testing {
namespace {

class DispatchTest : public BackendTest {};

TEST_F(DispatchTest, OnlyExactNamesAreCommands) {
  // The table holds exactly 20 commands; adding or removing one changes this count.
  EXPECT_EQ(command_table().size(), 20u);
  // Names match byte for byte. A change of case, surrounding whitespace, an empty name, or a
  // non-command word such as state each come back not_handled.
  for (const char* name : {"Predict", "predict ", "", "list_vehicles\n", "LIST_VEHICLES", "state"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(call(name).status, InvokeOutcome::Status::not_handled);
  }
}

TEST_F(DispatchTest, IdentityCalibrationNeedsNoStateAndIgnoresArguments) {
  const char* identity = R"({"area_scale":1.0,"bleed_coeff_scale":1.0,"discharge_coeff_scale":1.0,"stack_lift_offset_pa":0.0})";
  // A null state is enough for identity_calibration. Neither an object with unknown keys nor a
  // bare array changes its answer: area, bleed and discharge scales of 1.0 and a lift offset of
  // 0.0.
  auto out = dispatch(nullptr, "identity_calibration", parse_or_die(R"({"x":[1,2]})"));
  EXPECT_EQ(out.status, InvokeOutcome::Status::ok);
  EXPECT_EQ(out.text, identity);
  EXPECT_EQ(ok("identity_calibration", "[1]"), identity);
}

TEST(DispatchDeathTest, CommandWithoutStateEndsTheProcess) {
  // With the threadsafe style, the death check runs in a fresh run of the test binary. A command
  // that needs state, called with a null state, ends the process with this message.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(dispatch(nullptr, "list_vehicles", valving::json::Value()),
               "command list_vehicles: the application state is not registered");
}

// Every message reads "invalid args `<key>` for command `<name>`: <cause>". Top-level arguments
// must be an object with exact-case keys, so ["veh1"] and {"ID":...} both count as a missing id. A
// corner is a string or a one-key map. A record is a map, or an array whose length must fit: a
// short array gets a message with the expected count, and a long one asks for fewer elements.
// 4294967296 is 2^32, one past the u32 range. An integer 1 is not read as a boolean.
TEST_F(DispatchTest, ArgumentErrorsNameTheCommandAndTheKey) {
  struct Case {
    const char* command;
    const char* args;
    const char* message;
  } cases[] = {
      {"get_vehicle", "{}", "invalid args `id` for command `get_vehicle`: command get_vehicle missing required key id"},
      {"get_vehicle", "[\"veh1\"]",
       "invalid args `id` for command `get_vehicle`: command get_vehicle missing required key id"},
      {"get_vehicle", R"({"ID":"x"})",
       "invalid args `id` for command `get_vehicle`: command get_vehicle missing required key id"},
      {"get_vehicle", R"({"id":5})",
       "invalid args `id` for command `get_vehicle`: invalid type: integer `5`, expected a string"},
      {"get_shock", R"({"vehicleId":"v","corner":"frontleft"})",
       "invalid args `corner` for command `get_shock`: unknown variant `frontleft`, expected one of `FrontLeft`, "
       "`FrontRight`, `RearLeft`, `RearRight`"},
      {"get_shock", R"({"vehicleId":"v","corner":{"FrontLeft":null,"RearLeft":null}})",
       "invalid args `corner` for command `get_shock`: invalid value: map, expected map with a single key"},
      {"get_shock", R"({"vehicleId":"v","corner":0})",
       "invalid args `corner` for command `get_shock`: invalid type: integer `0`, expected string or map"},
      {"get_shock", R"({"corner":"FrontLeft"})",
       "invalid args `vehicleId` for command `get_shock`: command get_shock missing required key vehicleId"},
      {"compute_target", R"({"vehicleId":"v","corner":"FrontLeft","config":5})",
       "invalid args `config` for command `compute_target`: invalid type: integer `5`, expected struct TargetConfig"},
      {"compute_target", R"({"vehicleId":"v","corner":"FrontLeft","config":[0.3,0.4]})",
       "invalid args `config` for command `compute_target`: invalid length 2, expected struct TargetConfig with 3 "
       "elements"},
      {"save_vehicle", R"({"vehicle":["a","b"]})",
       "invalid args `vehicle` for command `save_vehicle`: invalid length 2, expected struct Vehicle with 11 elements"},
      {"save_vehicle", R"({"vehicle":"a"})",
       "invalid args `vehicle` for command `save_vehicle`: invalid type: string \"a\", expected struct Vehicle"},
      {"save_inventory_row", R"({"row":["i","b",1,2,3]})",
       "invalid args `row` for command `save_inventory_row`: invalid length 5, expected struct InventoryRow with 6 "
       "elements"},
      {"save_inventory_row", R"({"row":["i","b",1,2,3,true,7]})",
       "invalid args `row` for command `save_inventory_row`: invalid length 7, expected fewer elements in array"},
      {"save_inventory_row", R"({"row":{"id":"i","brand":"b","od_mm":1,"id_mm":2,"thickness_mm":3,"verified":1}})",
       "invalid args `row` for command `save_inventory_row`: invalid type: integer `1`, expected a boolean"},
      {"save_inventory_row", R"({"row":{"id":"i","brand":"b","od_mm":1,"id_mm":2}})",
       "invalid args `row` for command `save_inventory_row`: missing field `thickness_mm`"},
      {"save_inventory_row", R"({"row":null})",
       "invalid args `row` for command `save_inventory_row`: invalid type: null, expected struct InventoryRow"},
      {"import_calibration", R"({"backup":{"pistons":[]}})",
       "invalid args `backup` for command `import_calibration`: missing field `version`"},
      {"import_calibration", R"({"backup":{}})",
       "invalid args `backup` for command `import_calibration`: missing field `version`"},
      {"import_calibration", R"({"backup":{"version":1}})",
       "invalid args `backup` for command `import_calibration`: missing field `pistons`"},
      {"import_calibration", R"({"backup":[1]})",
       "invalid args `backup` for command `import_calibration`: invalid length 1, expected struct CalibrationBackup "
       "with 2 elements"},
      {"import_calibration", R"({"backup":[1,[],3]})",
       "invalid args `backup` for command `import_calibration`: invalid length 3, expected fewer elements in array"},
      {"import_calibration", R"({"backup":{"version":"1","pistons":[]}})",
       "invalid args `backup` for command `import_calibration`: invalid type: string \"1\", expected u32"},
      {"import_calibration", R"({"backup":{"version":4294967296,"pistons":[]}})",
       "invalid args `backup` for command `import_calibration`: invalid value: integer `4294967296`, expected u32"},
      {"import_calibration", R"({"backup":{"version":1,"pistons":{}}})",
       "invalid args `backup` for command `import_calibration`: invalid type: map, expected a sequence"},
      {"import_calibration", R"({"backup":true})",
       "invalid args `backup` for command `import_calibration`: invalid type: boolean `true`, expected struct "
       "CalibrationBackup"},
  };
  // The trace names the command and its arguments, so a failing case can be told apart from the
  // others.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.args);
    EXPECT_EQ(err(c.command, c.args), c.message);
  }
  // None of the refused calls wrote a row.
  EXPECT_EQ(count("shim_inventory"), 0);
  EXPECT_EQ(count("pistons"), 0);
}

TEST_F(DispatchTest, CornerAndRecordFormsReadTheSame) {
  const std::string shock = shock_json();
  // The extra keys state and extra are ignored rather than refused.
  ok("save_shock", R"({"vehicleId":"v","corner":{"RearLeft":null},"shock":)" + shock + R"(,"state":1,"extra":[]})");
  EXPECT_EQ(ok("get_shock", R"({"vehicleId":"v","corner":"RearLeft"})"), shock);
  // Both corner forms reach the same stored shock.
  EXPECT_EQ(ok("get_shock", R"({"vehicleId":"v","corner":{"RearLeft":null}})"), shock);

  // A record as the array of its field values in declared order.
  ok("save_inventory_row", R"({"row":["i1","Fox",20,12.7,0.2,true]})");
  // The output keeps the declared field order and writes the integer 20 back as 20.0.
  EXPECT_EQ(ok("list_inventory"),
            R"([{"id":"i1","brand":"Fox","od_mm":20.0,"id_mm":12.7,"thickness_mm":0.2,"verified":true}])");
  // These are ten values, one fewer than the eleven the length error above names, yet they are
  // accepted. The read-back carries a use_case object with a terrain that the array never
  // supplied.
  const std::string arr_vehicle =
      R"(["va","Ford","F150",null,"",3.0,1.6,1.6,{"PerCorner":[{"total_kg":500,"unsprung_kg":50},{"total_kg":500,"unsprung_kg":50},{"total_kg":450,"unsprung_kg":55},{"total_kg":450,"unsprung_kg":55}]},[]])";
  // save_vehicle answers with the JSON text null on success.
  EXPECT_EQ(ok("save_vehicle", R"({"vehicle":)" + arr_vehicle + "}"), "null");
  EXPECT_NE(ok("get_vehicle", R"({"id":"va"})").find(R"("use_case":{"terrain")"), std::string::npos);
}

}  // namespace
}  // namespace vorrel::testing
