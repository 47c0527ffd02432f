// Commands through the dispatcher on a seeded database file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "json/value.h"
#include "lib/app_state.h"
#include "lib/dispatcher.h"

namespace {

namespace json = valving::json;

// Only the id varies, so 1000 calls make rows of equal size and shape; the caller wraps the text
// under "vehicle".
std::string vehicle(const std::string& id) {
  return R"({"id":")" + id +
         R"(","make":"Toyota","model":"Tacoma","year":2019,"notes":"bench vehicle","wheelbase_m":3.2,)"
         R"("track_front_m":1.6,"track_rear_m":1.6,"mass":{"AxleSplit":{"front_axle_kg":1100.0,"rear_axle_kg":900.0,)"
         R"("front_unsprung_kg":60.0,"rear_unsprung_kg":70.0}},"added_load":[{"name":"rack","mass_kg":40.0,)"
         R"("position_fraction":0.7,"lateral_bias":0.0}]})";
}

// Saved on veh1's FrontLeft corner by the fixture and also sent inline to predict.
const std::string kShock =
    R"({"brand":"Fox","series":"2.5 Factory","shock_type":"Coilover","bore_m":0.05867,"shaft_m":0.022225,)"
    R"("stroke_m":0.3,"piston_id":"fox-2.5-hf","motion_ratio":{"Direct":1.5},"spring":{"Single":)"
    R"({"rate_n_per_m":90000.0}},"shocks_per_corner":1,"bypass_tubes":[]})";

// The stack used by predict and import_run_and_correct; its id matches the run's stack_id there.
const std::string kStack =
    R"({"id":"suggested","compression":{"shims":[{"od_m":0.0545631,"id_m":0.0127,"thickness_m":0.0001524,)"
    R"("count":2,"role":"face"}]},"rebound":{"shims":[{"od_m":0.052803,"id_m":0.0127,"thickness_m":0.0002032,)"
    R"("count":4,"role":"face"}]},"bleed_area_m2":1e-6,"gas_pressure_pa":1034213.5939752,"crossover_gap_m":0.0})";

// Parses payloads the benchmarks build themselves; bad text aborts instead of timing a malformed
// command.
json::Value parse(const std::string& text) {
  auto v = json::parse(text);
  if (!v) std::abort();
  return std::move(v).value();
}

// A database file of its own in a temporary directory, seeded.
struct Database {
  // Made by mkdtemp and removed, with everything in it, by the destructor.
  std::filesystem::path dir;
  std::unique_ptr<vorrel::AppState> state;

  // The directory must exist before the file is opened, and the connection is moved into AppState
  // before any command runs; any failure aborts, since no benchmark can run without its database.
  Database() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vorrel-bench-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX inside tmpl's own buffer, which is then copied into
    // dir.
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    dir = tmpl;
    std::string error;
    auto conn = vorrel::db::open((dir / "bench.sqlite").string(), &error);
    if (!conn) std::abort();
    state = std::make_unique<vorrel::AppState>(std::move(conn));
    must("seed_defaults", "{}");
  }
  ~Database() {
    // The state, and with it the connection, goes first so the file is closed before its directory
    // is removed.
    state.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Setup commands must answer ok, else the process aborts, so no fixture starts half seeded.
  std::string must(std::string_view name, const std::string& args) {
    auto out = vorrel::dispatch(state.get(), name, parse(args));
    if (out.status != vorrel::InvokeOutcome::Status::ok) std::abort();
    return out.text;
  }
};

// Holds veh0 to veh999, plus the one shock on veh1's FrontLeft that suggest and compute_target
// read.
struct Bench : Database {
  Bench() {
    for (int i = 0; i < 1000; ++i) must("save_vehicle", R"({"vehicle":)" + vehicle("veh" + std::to_string(i)) + "}");
    must("save_shock", R"({"vehicleId":"veh1","corner":"FrontLeft","shock":)" + kShock + "}");
  }
};

// Built on first use and then shared, so the 1000 saves fall outside every timed loop, and each
// benchmark sees any rows that earlier ones wrote.
Bench& bench() {
  static Bench b;
  return b;
}

// Times one dispatch per iteration with the same parsed arguments; a reply that is not ok marks
// the run as skipped, with the reply text as the reason.
void run(benchmark::State& st, std::string_view name, const json::Value& args, Database& db = bench()) {
  for (auto _ : st) {
    auto out = vorrel::dispatch(db.state.get(), name, args);
    if (out.status != vorrel::InvokeOutcome::Status::ok) st.SkipWithError(out.text.c_str());
    benchmark::DoNotOptimize(out.text.data());
  }
}

void BM_predict(benchmark::State& st) {
  run(st, "predict", parse(R"({"shock":)" + kShock + R"(,"pistonId":"fox-2.5-hf","stack":)" + kStack + "}"));
}
BENCHMARK(BM_predict)->Unit(benchmark::kMicrosecond);

void BM_list_vehicles_1000(benchmark::State& st) { run(st, "list_vehicles", parse("{}")); }
BENCHMARK(BM_list_vehicles_1000)->Unit(benchmark::kMillisecond);

void BM_suggest(benchmark::State& st) {
  run(st, "suggest", parse(R"({"vehicleId":"veh1","corner":"FrontLeft","gasPsi":150,"config":null})"));
}
BENCHMARK(BM_suggest)->Unit(benchmark::kMillisecond);

void BM_import_run_and_correct(benchmark::State& st) {
  Bench& b = bench();
  // A measured curve on the corner's own target grid, as the page sends it.
  const std::string target = b.must("compute_target", R"({"vehicleId":"veh1","corner":"FrontLeft"})");
  // Adding 7 skips the key `"grid":` itself, so `…"grid":{"v":[1,2]},"x":1}` leaves
  // `{"v":[1,2]},"x":1}`.
  const std::string grid = target.substr(target.find(R"("grid":)") + 7);
  // Cut just after the first '}', so the example gives `{"v":[1,2]}`; this takes a grid object
  // whole only when it nests no object.
  const std::string points = grid.substr(0, grid.find('}') + 1);
  const std::string run_json =
      R"({"id":"bench-run","source":"laba7_csv","vehicle_id":"veh1","corner":"FrontLeft","stack_id":"suggested",)"
      R"("piston_id":"fox-2.5-hf","gas_pressure_pa":1034213.5939752,"samples":[],"curve":{"grid":)" + points +
      R"(,"compression_n":[180,330,470,700,1150,1500,1800,2050],"rebound_n":[260,500,720,1100,1800,2400,2900,3300],)"
      R"("zones":{"low_speed_max_mps":0.0635,"knee_mps":0.2032,"reb_low_speed_max_mps":0.1016,"reb_knee_mps":0.254}}})";
  // Every iteration imports the same run id "bench-run" into the shared fixture.
  run(st, "import_run_and_correct",
      parse(R"({"run":)" + run_json + R"(,"gasPsi":150,"stack":)" + kStack + R"(,"config":null})"));
}
BENCHMARK(BM_import_run_and_correct)->Unit(benchmark::kMillisecond);

// A backup of 100,000 pistons, as a user with a large library would carry
// between machines; every round replaces the same rows.
void BM_import_calibration_100000(benchmark::State& st) {
  // The backup text is built before the timed loop, so only the import is measured.
  std::string doc = R"({"backup":{"version":1,"pistons":[)";
  for (int i = 0; i < 100000; ++i) {
    if (i != 0) doc.push_back(',');
    doc += R"({"backing_runs":2,"bleed_area_max_m2":3e-6,"bleed_area_min_m2":1e-7,"bore_m":0.0635,"brand":"Fox",)"
           R"("calibration":{"area_scale":0.97,"bleed_coeff_scale":1.04,"discharge_coeff_scale":1.0,)"
           R"("stack_lift_offset_pa":1200.0},"calibration_state":"partially_calibrated","id":"bench-)" +
           std::to_string(i) + R"(","name":"Bench piston )" + std::to_string(i) +
           R"(","port_area_total_m2":0.0002,"port_count":6,"seat_radius_m":0.012,"shaft_m":0.022})";
  }
  doc += "]}}";
  // A fresh database, seeded with defaults only, so the 100000 pistons never reach the shared
  // fixture; it is removed when the function returns.
  Database db;
  run(st, "import_calibration", parse(doc), db);
}
// The round count is fixed rather than left to the library, since each round imports the whole
// document.
BENCHMARK(BM_import_calibration_100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
