// Target, prediction, suggestion and the dyno correction loop.
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

#include "commands/correction_loop.h"
#include "domain/stack.h"
#include "json/codec.h"
#include "test_support.h"

namespace vorrel::testing {
namespace {

// Kept without braces so each call can wrap it in its own object and append further keys after it.
constexpr const char* kCornerArgs = R"("vehicleId":"veh1","corner":"FrontLeft")";

// Every test here starts with vehicle veh1, piston p1 and a FrontLeft shock on veh1 that names p1,
// all stored through the app's own save commands.
class TargetsTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    ok("save_vehicle", R"({"vehicle":)" + vehicle_json("veh1") + "}");
    ok("save_piston", R"({"piston":)" + piston_json("p1") + "}");
    ok("save_shock", std::string("{") + kCornerArgs + R"(,"shock":)" + shock_json("p1") + "}");
  }
  // Joins the stored JSON of every vehicle, piston and shock with the row counts of stacks, dyno
  // runs and sessions, so equal results before and after a call mean none of these changed. This
  // relies on the SetUp rows, because group_concat over an empty table is NULL and a NULL turns
  // the whole concatenation into NULL.
  std::string tables() {
    return scalar("SELECT (SELECT group_concat(json) FROM vehicles) || (SELECT group_concat(json) FROM pistons) || "
                  "(SELECT group_concat(json) FROM shocks) || (SELECT COUNT(*) FROM stacks) || "
                  "(SELECT COUNT(*) FROM dyno_runs) || (SELECT COUNT(*) FROM sessions)")
        .value();
  }
};

TEST_F(TargetsTest, ComputeTargetConfigAbsentNullOrGiven) {
  // Omitting config and passing null must give the same reply, which then serves as the default to
  // compare against.
  const std::string absent = ok("compute_target", std::string("{") + kCornerArgs + "}");
  EXPECT_EQ(ok("compute_target", std::string("{") + kCornerArgs + R"(,"config":null})"), absent);
  const std::string given =
      ok("compute_target", std::string("{") + kCornerArgs + R"(,"config":{"zeta_comp":0.9,"zeta_rebound":1.2,"freq_band_hz":[3,4]}})");
  EXPECT_NE(given, absent);
  // The given damping ratios and frequency band change the reply, including its spring verdict.
  EXPECT_NE(given.find(R"("spring_fit":"TooSoft")"), std::string::npos) << given;
  // Cuts the text from the grid key up to the compression forces key, so the comparison covers
  // only the speed grid, which the config does not move.
  const auto grid = [](const std::string& t) { return t.substr(t.find(R"("grid")"), t.find(R"("compression_n")") - t.find(R"("grid")")); };
  EXPECT_EQ(grid(given), grid(absent));
  // The config may also come as an array taken in field order, and it must match the object form
  // exactly.
  EXPECT_EQ(ok("compute_target", std::string("{") + kCornerArgs + R"(,"config":[0.9,1.2,[3,4]]})"), given);
  // The reply starts with the sprung mass field, so its key order is fixed.
  EXPECT_EQ(absent.rfind(R"({"sprung_kg":)", 0), 0u) << absent;
}

TEST_F(TargetsTest, AngleAtZeroDegreesEqualsDirect) {
  const std::string direct = ok("compute_target", std::string("{") + kCornerArgs + "}");
  // Replaces the FrontLeft shock with an angled ratio of the same geometry at 0 degrees, and the
  // target must not change by a single printed digit.
  ok("save_shock", std::string("{") + kCornerArgs + R"(,"shock":)" +
                       shock_json("p1", R"({"Angle":{"wheel_to_shock_geom":1.5,"mount_angle_deg":0.0}})") + "}");
  EXPECT_EQ(ok("compute_target", std::string("{") + kCornerArgs + "}"), direct);
}

TEST_F(TargetsTest, FailuresComeInTheOrderVehicleShockPiston) {
  struct Case {
    const char* command;
    std::string args;
    const char* message;
  } cases[] = {
      {"compute_target", R"({"vehicleId":"nobody","corner":"FrontLeft"})", "vehicle not found"},
      {"compute_target", R"({"vehicleId":"veh1","corner":"FrontRight"})", "no shock setup for FrontRight"},
      {"suggest", R"({"vehicleId":"nobody","corner":"FrontLeft","gasPsi":150})", "vehicle not found"},
      {"suggest", R"({"vehicleId":"veh1","corner":{"RearRight":null},"gasPsi":150})", "no shock setup for RearRight"},
      {"predict", R"({"shock":)" + shock_json() + R"(,"pistonId":"ghost","stack":)" + stack_json() + "}",
       "piston ghost not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(err(c.command, c.args), c.message);
  }
  // A shock whose piston is missing fails only after vehicle and shock are found.
  ok("save_shock", R"({"vehicleId":"veh1","corner":"RearLeft","shock":)" + shock_json("gone") + "}");
  EXPECT_EQ(err("suggest", R"({"vehicleId":"veh1","corner":"RearLeft","gasPsi":150})"), "piston gone not found");
  // A vehicle's shocks do not make up for the vehicle.
  ok("delete_vehicle", R"({"id":"veh1"})");
  EXPECT_EQ(err("compute_target", std::string("{") + kCornerArgs + "}"), "vehicle not found");
}

TEST_F(TargetsTest, PredictUsesTheDefaultGridAndTheNamedPiston) {
  // The shock names piston other while pistonId names p1. The reply follows pistonId, because
  // changing the shock's piston to x leaves it identical.
  const std::string args = R"({"shock":)" + shock_json("other") + R"(,"pistonId":"p1","stack":)" + stack_json() + "}";
  const std::string curve = ok("predict", args);
  // 3 in/s is 3 * 0.0254 in double precision.
  EXPECT_EQ(curve.rfind(R"({"grid":{"points_mps":[0.0254,0.0508,0.07619999999999999,0.127,0.254,0.381,0.508,0.635]},)", 0), 0u) << curve;
  EXPECT_EQ(ok("predict", R"({"shock":)" + shock_json("x") + R"(,"pistonId":"p1","stack":)" + stack_json() + "}"),
            curve);
  // The zones in the reply are the default ones from zones_json.
  EXPECT_NE(curve.find(R"("zones":)" + zones_json()), std::string::npos);
}

TEST_F(TargetsTest, GasPsiIsConvertedAndMayBeIntegerOrFraction) {
  const std::string base = std::string("{") + kCornerArgs + R"(,"gasPsi":)";
  // 150 psi at about 6894.757 Pa per psi is 1034213.59 Pa, the value checked below. An integer and
  // its .0 form must give the same reply.
  const std::string at150 = ok("suggest", base + "150}");
  EXPECT_EQ(ok("suggest", base + "150.0}"), at150);
  EXPECT_NE(at150.find(R"("gas_pressure_pa":1034213.5939752)"), std::string::npos) << at150;
  // Zero is accepted and converts to 0.0, printed with its fraction.
  EXPECT_NE(ok("suggest", base + "0}").find(R"("gas_pressure_pa":0.0,)"), std::string::npos);
  // A quoted number is refused with a type error that names the argument and the command.
  EXPECT_EQ(err("suggest", base + "\"150\"}"),
            "invalid args `gasPsi` for command `suggest`: invalid type: string \"150\", expected f64");
  EXPECT_EQ(at150.rfind(R"({"stack":{"id":"suggested",)", 0), 0u);
}

TEST_F(TargetsTest, InvertedBleedRangeIsRefusedAndNothingChanges) {
  // Saves p1 again with the bleed bounds swapped, so 3e-6 is the minimum and 1e-7 the maximum.
  ok("save_piston", R"({"piston":)" + piston_json("p1", "Test piston", "3e-6", "1e-7") + "}");
  const std::string before = tables();
  const char* message = "piston p1 has an inverted bleed range: bleed_area_min_m2 is above bleed_area_max_m2";
  EXPECT_EQ(err("predict", R"({"shock":)" + shock_json() + R"(,"pistonId":"p1","stack":)" + stack_json() + "}"),
            message);
  EXPECT_EQ(err("suggest", std::string("{") + kCornerArgs + R"(,"gasPsi":150})"), message);
  // Import refuses too, and the unchanged tables below show this check comes before the stack and
  // run are written, unlike the lookup failures further down.
  EXPECT_EQ(err("import_run_and_correct", R"({"run":)" + run_json() + R"(,"gasPsi":150,"stack":)" + stack_json() + "}"),
            message);
  EXPECT_EQ(tables(), before);
}

// Builds import_run_and_correct arguments with gas at 150 psi and an explicit null config.
class LoopTest : public TargetsTest {
 protected:
  std::string import(const std::string& run = run_json(), const std::string& stack = stack_json()) {
    return R"({"run":)" + run + R"(,"gasPsi":150,"stack":)" + stack + R"(,"config":null})";
  }
};

TEST_F(LoopTest, MainPathStoresEveryRowAndAnswersTheOutcome) {
  const std::string reply = ok("import_run_and_correct", import());
  // The reply starts with the measured curve exactly as sent, followed by the target.
  EXPECT_EQ(reply.rfind(R"({"measured":)" + curve_json() + R"(,"target":{"grid":)", 0), 0u) << reply;
  for (const char* key : {R"(,"predicted_before":{)", R"(,"calibration_relative_residual":)",
                          R"(,"calibration_state":")", R"(,"advice":{"findings":[{"zone":"LowSpeedComp")",
                          R"(,"suggestion":{"stack":{"id":"suggested")"}) {
    EXPECT_NE(reply.find(key), std::string::npos) << key;
  }
  // The stored stack is the sent stack after a trip through the codec, so field order and number
  // format are the codec's, not the request text's.
  EXPECT_EQ(scalar("SELECT json FROM stacks WHERE id = 'suggested'"), valving::json::to_json(
      valving::json::from_value<valving::StackSetup>(parse_or_die(stack_json())).value()));
  // The run row keeps the run's JSON exactly as sent, keyed to the vehicle, corner, stack and
  // piston it names.
  EXPECT_EQ(scalar("SELECT vehicle_id||'|'||corner||'|'||stack_id||'|'||piston_id||'|'||json FROM dyno_runs"),
            "veh1|FrontLeft|suggested|p1|" + run_json());
  EXPECT_EQ(scalar("SELECT backing_runs FROM pistons"), "1");
  // The backing_runs column and the field inside the piston JSON both rise to 1 and stay in step.
  EXPECT_EQ(scalar("SELECT json_extract(json, '$.backing_runs') FROM pistons"), "1");
  const std::string state = scalar("SELECT calibration_state FROM pistons").value();
  // The calibration state read from the piston row must be the one the reply reports.
  EXPECT_NE(reply.find(R"("calibration_state":")" + state + "\""), std::string::npos);
  EXPECT_EQ(scalar("SELECT run_id FROM corrections"), "run1");
  // The stored correction text appears verbatim inside the reply.
  EXPECT_NE(reply.find(scalar("SELECT json FROM corrections").value()), std::string::npos);
  const std::string session = scalar("SELECT vehicle_id||'|'||corner||'|'||json FROM sessions").value();
  EXPECT_EQ(session.rfind(R"(veh1|FrontLeft|{"calibration_relative_residual":)", 0), 0u) << session;
  EXPECT_NE(session.find(R"(,"calibration_state":")" + state + R"(","on_target":)"), std::string::npos) << session;
  EXPECT_NE(session.find(R"(,"run_id":"run1","stack_id":"suggested","target_vs_measured_rms_n":)"), std::string::npos);
  // Session JSON is written compact, with no spaces.
  EXPECT_EQ(session.find(' '), std::string::npos);
}

TEST_F(LoopTest, TargetMatchesComputeTargetOnTheSameGrid) {
  const std::string target = ok("compute_target", std::string("{") + kCornerArgs + "}");
  // 15 is the length of the target_curve key with its quotes and colon, so the cut starts at the
  // curve value.
  const std::string target_curve = target.substr(target.find(R"("target_curve":)") + 15);
  // Drops the reply's closing brace, which works only while target_curve is the last key.
  const std::string curve = target_curve.substr(0, target_curve.size() - 1);
  // The run's measured curve is the computed target itself, so the import must report that same
  // curve as its target.
  const std::string reply = ok("import_run_and_correct", import(run_json("r", "veh1", "FrontLeft", "p1", curve)));
  EXPECT_NE(reply.find(R"(,"target":)" + curve + R"(,"predicted_before")"), std::string::npos);
}

TEST_F(LoopTest, EachPressureReachesOnlyItsOwnPart) {
  // Every import starts from the same stored piston.
  const auto fresh_import = [&](const std::string& args) {
    ok("save_piston", R"({"piston":)" + piston_json("p1") + "}");
    return ok("import_run_and_correct", args);
  };
  // Returns the text from the first match of from up to the next match of to, or empty when from
  // is absent.
  const auto part = [](const std::string& reply, const std::string& from, const std::string& to) {
    const std::size_t a = reply.find(from);
    return a == std::string::npos ? std::string() : reply.substr(a, reply.find(to, a) - a);
  };
  const auto before = [&](const std::string& r) { return part(r, R"("predicted_before":)", R"(,"calibration_relative)"); };
  const auto fit = [&](const std::string& r) { return part(r, R"("calibration_relative_residual":)", R"(,"advice")"); };
  // When no newline follows, find gives npos and substr keeps the rest of the reply from the
  // suggestion on.
  const auto suggestion = [&](const std::string& r) { return part(r, R"("suggestion":)", "\n"); };

  const std::string base = fresh_import(import());
  ASSERT_FALSE(before(base).empty());
  std::string run = run_json();
  // Raises the run's own gas pressure from 1000000.0 to 5000000.0, and the whole reply must stay
  // the same.
  run.replace(run.find("1000000.0"), 9, "5000000.0");
  EXPECT_EQ(fresh_import(import(run)), base) << "the run's own gas pressure is only stored";

  // The tested stack carries 2500000.0 Pa instead of 1000000.0.
  const std::string stack_gas = fresh_import(import(run_json(), stack_json("suggested", "2500000.0")));
  EXPECT_NE(before(stack_gas), before(base)) << "the tested stack's pressure drives the prediction";

  // Drops config and asks for 60 psi, about 413685.44 Pa. The prediction and fit match the 150 psi
  // import, and only the suggestion, which carries this pressure, differs.
  const std::string gas_psi = fresh_import(R"({"run":)" + run_json() + R"(,"gasPsi":60,"stack":)" + stack_json() + "}");
  EXPECT_EQ(before(gas_psi), before(base));
  EXPECT_EQ(fit(gas_psi), fit(base));
  EXPECT_NE(suggestion(gas_psi), suggestion(base));
  EXPECT_NE(suggestion(gas_psi).find(R"("gas_pressure_pa":413685.43759007996)"), std::string::npos) << suggestion(gas_psi);
}

TEST_F(LoopTest, MeasuredKeepsItsZonesAndNonFiniteFiguresAreNull) {
  const std::string odd_zones =
      R"({"low_speed_max_mps":0.05,"knee_mps":0.3,"reb_low_speed_max_mps":0.07,"reb_knee_mps":0.4})";
  // Zones unlike the defaults, so it shows that the measured curve keeps its own.
  std::string curve = curve_json();
  curve.replace(curve.find(zones_json()), zones_json().size(), odd_zones);
  // A shock of a size and spring no prediction or target can be finite for;
  // the measured curve itself is a possible one.
  std::string huge = shock_json("p1");
  // 15 is the length of the bore field text and 7 that of the spring rate 90000.0. Both are
  // replaced by values so large that predicted and target forces cannot stay finite.
  huge.replace(huge.find(R"("bore_m":0.0635)"), 15, R"("bore_m":1e+200)");
  huge.replace(huge.find("90000.0"), 7, "1e+308");
  ok("save_shock", std::string("{") + kCornerArgs + R"(,"shock":)" + huge + "}");
  const std::string reply = ok("import_run_and_correct", import(run_json("huge", "veh1", "FrontLeft", "p1", curve)));
  // The measured curve comes back with its own zones, byte for byte.
  EXPECT_EQ(reply.rfind(R"({"measured":)" + curve + R"(,"target":)", 0), 0u) << reply.substr(0, 400);
  // The target still uses the default zones.
  EXPECT_NE(reply.find(R"("zones":)" + zones_json() + R"(},"predicted_before")"), std::string::npos);
  // A residual that is not finite is written as null, and the piston stays theoretical.
  EXPECT_NE(reply.find(R"(,"calibration_relative_residual":null,"calibration_state":"theoretical",)"),
            std::string::npos);
  const std::string session = scalar("SELECT json FROM sessions").value();
  EXPECT_EQ(session.rfind(R"({"calibration_relative_residual":null,"calibration_state":"theoretical",)", 0), 0u)
      << session;
  // The session's RMS gap between target and measured is null as well.
  EXPECT_NE(session.find(R"("target_vs_measured_rms_n":null})"), std::string::npos) << session;
}

TEST_F(LoopTest, RepeatedImportReplacesRunAndStackAndCountsTwice) {
  ok("import_run_and_correct", import());
  ok("import_run_and_correct", import());
  // Both imports use stack suggested and run run1, so those rows are replaced. Corrections and
  // sessions are added each time, sessions under new ids, and the backing count reaches 2.
  EXPECT_EQ(count("stacks"), 1);
  EXPECT_EQ(count("dyno_runs"), 1);
  EXPECT_EQ(count("corrections"), 2);
  EXPECT_EQ(count("sessions"), 2);
  EXPECT_EQ(scalar("SELECT COUNT(DISTINCT id) FROM sessions"), "2");
  EXPECT_EQ(scalar("SELECT backing_runs FROM pistons"), "2");
}

TEST_F(LoopTest, FailuresAfterTheFirstWritesKeepTheStackAndRun) {
  struct Case {
    const char* label;
    std::string run;
    const char* message;
  } cases[] = {
      {"no vehicle", run_json("r1", "ghost"), "vehicle not found"},
      {"no shock", run_json("r2", "veh1", "RearLeft", ""), "no shock setup for RearLeft"},
      {"no piston", run_json("r3", "veh1", "FrontLeft", "ghost"), "piston ghost not found"},
  };
  // The run ids differ, so runs pile up at one per case, while the shared stack id keeps a single
  // stack row.
  int stored = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(err("import_run_and_correct", import(c.run)), c.message);
    EXPECT_EQ(count("stacks"), 1);
    EXPECT_EQ(count("dyno_runs"), ++stored);
    EXPECT_EQ(count("corrections") + count("sessions"), 0);
    // A failed import adds no correction, no session and no backing run.
    EXPECT_EQ(scalar("SELECT backing_runs FROM pistons"), "0");
  }
}

// These curves fail before anything is written: no stack, run, correction or session is stored,
// and each piston keeps its JSON, backing count and state.
TEST_F(LoopTest, RunsTheCoreCannotComputeLeaveNothingBehind) {
  struct Case {
    const char* label;
    std::string curve;
  } cases[] = {
      {"short compression", curve_json("[1.0,2.0]")},
      {"short rebound", curve_json("[150.0,280.0,380.0,520.0,800.0,1000.0,1150.0,1280.0]", "[]")},
      // Nothing measured: it must not count as a run behind the calibration.
      {"no grid points", R"({"grid":{"points_mps":[]},"compression_n":[],"rebound_n":[],"zones":)" + zones_json() + "}"},
  };
  // Joins each piston's JSON, backing count and state, so a change to any of them shows.
  const std::string pistons = scalar("SELECT group_concat(json || backing_runs || calibration_state) FROM pistons").value();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string message = err("import_run_and_correct", import(run_json("bad", "veh1", "FrontLeft", "p1", c.curve)));
    EXPECT_EQ(message.rfind("run bad: measured curve has ", 0), 0u) << message;
    EXPECT_EQ(count("stacks") + count("dyno_runs") + count("corrections") + count("sessions"), 0);
    EXPECT_EQ(scalar("SELECT group_concat(json || backing_runs || calibration_state) FROM pistons"), pistons);
  }
  // The exact text for an empty grid, where the loop checked only the shared prefix.
  EXPECT_EQ(err("import_run_and_correct", import(run_json("bad", "veh1", "FrontLeft", "p1", cases[2].curve))),
            "run bad: measured curve has no points");
}

TEST_F(LoopTest, ImpossibleMeasurementsAreRefusedAndChangeNoRow) {
  ok("import_run_and_correct", import());  // every table holds a row the refusals must leave alone
  // Dumps every row of every table, the shim inventory included, so the comparison covers each
  // table the import could touch.
  const auto every_row = [&] {
    std::string out;
    for (const char* t : {"vehicles", "shocks", "pistons", "stacks", "dyno_runs", "sessions", "corrections",
                          "shim_inventory"})
      out += std::string(t) + ":\n" + rows(t);
    return out;
  };
  const std::string before = every_row();
  const valving::DynoRun base = valving::json::from_value<valving::DynoRun>(parse_or_die(run_json())).value();
  const valving::StackSetup stack = valving::json::from_value<valving::StackSetup>(parse_or_die(stack_json())).value();
  // Standard JSON text has no literal for these values, so the cases call import_run_and_correct
  // with structs instead of going through the dispatcher.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  using Run = valving::DynoRun;
  // Positions in messages count from 1, so points_mps[2] is reported as speed 3 and rebound_n[7]
  // as force 8. Equal finite speeds fail on order at speed 2, a ninth force beyond the eight
  // speeds is still bound-checked, and 1000000.5 N is already over the bound.
  struct Case {
    const char* label;
    std::function<void(Run&)> change;
    const char* message;
  } cases[] = {
      {"speed not a number", [&](Run& r) { r.curve.grid.points_mps[2] = nan; },
       "run run1: measured speed 3 is not a finite number"},
      {"infinite speed", [&](Run& r) { r.curve.grid.points_mps[7] = inf; },
       "run run1: measured speed 8 is not a finite number"},
      {"negative speed", [](Run& r) { r.curve.grid.points_mps[0] = -0.0254; }, "run run1: measured speed 1 is below 0"},
      {"descending grid", [](Run& r) { std::ranges::reverse(r.curve.grid.points_mps); },
       "run run1: measured speed 2 is not above the one before it"},
      {"duplicated speed", [](Run& r) { r.curve.grid.points_mps[2] = r.curve.grid.points_mps[1]; },
       "run run1: measured speed 3 is not above the one before it"},
      {"a grid of 1e308 m/s", [](Run& r) { std::ranges::fill(r.curve.grid.points_mps, 1e308); },
       "run run1: measured speed 2 is not above the one before it"},
      {"compression not a number", [&](Run& r) { r.curve.compression_n[3] = nan; },
       "run run1: measured compression force 4 is not a finite number"},
      {"infinite rebound", [&](Run& r) { r.curve.rebound_n[7] = -inf; },
       "run run1: measured rebound force 8 is not a finite number"},
      {"1e307 lbf pasted", [](Run& r) { std::ranges::fill(r.curve.compression_n, 1e307 * 4.4482216152605); },
       "run run1: measured compression force 1 is larger in magnitude than 1000000 N"},
      {"-1e308 N rebound", [](Run& r) { r.curve.rebound_n[1] = -1e308; },
       "run run1: measured rebound force 2 is larger in magnitude than 1000000 N"},
      {"just over the bound", [](Run& r) { r.curve.rebound_n[5] = 1000000.5; },
       "run run1: measured rebound force 6 is larger in magnitude than 1000000 N"},
      {"a force past the grid", [](Run& r) { r.curve.compression_n.push_back(2e6); },
       "run run1: measured compression force 9 is larger in magnitude than 1000000 N"},
      {"zone not a number", [&](Run& r) { r.curve.zones.knee_mps = nan; },
       "run run1: measured zone speed knee_mps is not a finite number"},
      {"negative zone", [](Run& r) { r.curve.zones.reb_low_speed_max_mps = -0.01; },
       "run run1: measured zone speed reb_low_speed_max_mps is below 0"},
      {"the speed is named before a force", [&](Run& r) {
         // Both a force and a speed are bad here, and the speed error is the one reported, so
         // speeds are checked first.
         r.curve.compression_n[0] = nan;
         r.curve.grid.points_mps[4] = 0.0;
       },
       "run run1: measured speed 5 is not above the one before it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case edits its own copy, so no change carries into the next case.
    Run run = base;
    c.change(run);
    auto out = import_run_and_correct(*state_, run, 150, stack, std::nullopt);
    // A run that is wrongly accepted shows up as the text accepted in the failure.
    EXPECT_EQ(out ? std::string("accepted") : out.error().message, c.message);
    // A refused run leaves every table row for row as it was.
    EXPECT_EQ(every_row(), before);
  }
  // At the bounds a curve is still a measurement: a first speed of 0, zones
  // of 0 and forces of 1000000 N either way.
  Run edge = base;
  edge.curve.grid.points_mps[0] = 0.0;
  edge.curve.zones.low_speed_max_mps = 0.0;
  edge.curve.compression_n[7] = 1e6;
  edge.curve.rebound_n[7] = -1e6;
  // This accepted import writes rows, so it comes after the loop's comparisons.
  EXPECT_TRUE(import_run_and_correct(*state_, edge, 150, stack, std::nullopt));
}

}  // namespace
}  // namespace vorrel::testing
