// Arbitrary JSON values as the arguments of every command, against one
// seeded database: each call must answer a JSON reply or an error text,
// and never crash, hang or leave the database unreadable.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "json/value.h"
#include "lib/app_state.h"
#include "lib/command_table.h"
#include "lib/dispatcher.h"

namespace {

namespace json = valving::json;

constexpr const char* kVehicle =
    R"({"id":"veh1","make":"Toyota","model":"Tacoma","year":2019,"notes":"","wheelbase_m":3.2,"track_front_m":1.6,)"
    R"("track_rear_m":1.6,"mass":{"AxleSplit":{"front_axle_kg":1100.0,"rear_axle_kg":900.0,"front_unsprung_kg":60.0,)"
    R"("rear_unsprung_kg":70.0}},"added_load":[]})";
constexpr const char* kShock =
    R"({"brand":"Fox","series":"2.5","shock_type":"Coilover","bore_m":0.05867,"shaft_m":0.022,"stroke_m":0.3,)"
    R"("piston_id":"fox-2.5-hf","motion_ratio":{"Direct":1.5},"spring":{"Single":{"rate_n_per_m":90000.0}},)"
    R"("shocks_per_corner":1,"bypass_tubes":[]})";

// Built on the first input and kept for the process, so what one input stores stays for the next;
// the directory is never removed.
vorrel::AppState* seeded_state() {
  static std::unique_ptr<vorrel::AppState> state = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "vorrel-fuzz-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) std::abort();
    std::string error;
    auto conn = vorrel::db::open(dir + "/fuzz.sqlite", &error);
    if (!conn) std::abort();
    auto s = std::make_unique<vorrel::AppState>(std::move(conn));
    const std::string setup[][2] = {
        {"seed_defaults", "{}"},
        {"save_vehicle", std::string(R"({"vehicle":)") + kVehicle + "}"},
        {"save_shock", std::string(R"({"vehicleId":"veh1","corner":"FrontLeft","shock":)") + kShock + "}"},
    };
    // Any setup step that fails to parse or answer ok aborts, before any input is tried.
    for (const auto& [name, args] : setup) {
      auto v = json::parse(args);
      if (!v || vorrel::dispatch(s.get(), name, v.value()).status != vorrel::InvokeOutcome::Status::ok) std::abort();
    }
    return s;
  }();
  return state.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parsed = json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  // Input that is not JSON is dropped without counting as a finding.
  if (!parsed) return 0;
  vorrel::AppState* state = seeded_state();
  // Every command gets the same value, including commands it does not fit; an error is accepted
  // only if it carries text, and not_handled means a table entry with no handler, so it aborts.
  for (const vorrel::CommandEntry& entry : vorrel::command_table()) {
    const vorrel::InvokeOutcome out = vorrel::dispatch(state, entry.name, parsed.value());
    switch (out.status) {
      case vorrel::InvokeOutcome::Status::ok:
        if (!json::parse(out.text)) std::abort();  // every reply is JSON text
        break;
      case vorrel::InvokeOutcome::Status::error:
        if (out.text.empty()) std::abort();
        break;
      case vorrel::InvokeOutcome::Status::not_handled: std::abort();
    }
  }
  // The seeded records stay readable whatever was stored meanwhile.
  if (vorrel::dispatch(state, "list_inventory", json::Value()).status != vorrel::InvokeOutcome::Status::ok) std::abort();
  return 0;
}
