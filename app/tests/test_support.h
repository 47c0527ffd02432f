/*
 * Gives each test its own SQLite file in a temporary directory, opened through db::open and
 * wrapped in an AppState, and sends commands through dispatch with arguments parsed from JSON
 * text. ok and err check the outcome's status and return its text either way, while exec, scalar,
 * count and rows use the same connection directly to set up or inspect tables. The JSON builders
 * at the end produce record texts that tests both store and send, and several tests edit exact
 * substrings of them. Members are destroyed in reverse order, so state_ goes before dir_ removes
 * the files.
 */
#pragma once
// A temporary database per test, driven through the real dispatcher.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "db/db.h"
#include "json/value.h"
#include "lib/app_state.h"
#include "lib/dispatcher.h"

namespace vorrel::testing {

// A fresh directory removed with its files at the end of the scope.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vorrel-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in the writable buffer and creates the directory under
    // that unique name.
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure instead of throwing, so a failed removal cannot
    // throw out of the destructor.
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline valving::json::Value parse_or_die(const std::string& text) {
  auto v = valving::json::parse(text);
  // A non-fatal failure: the test keeps running, and the call receives a default Value.
  if (!v) ADD_FAILURE() << "test JSON does not parse: " << v.error().display() << "\n" << text;
  return v ? std::move(v).value() : valving::json::Value();
}

class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.file("vorrel.sqlite");
    std::string error;
    auto conn = db::open(path_, &error);
    // A fatal failure here ends SetUp, and gtest then does not run the test body.
    ASSERT_NE(conn, nullptr) << error;
    state_ = std::make_unique<AppState>(std::move(conn));
  }

  InvokeOutcome call(std::string_view name, const std::string& args = "{}") {
    // Arguments go through the same dispatcher the app uses, as a command name and a parsed JSON
    // value.
    return dispatch(state_.get(), name, parse_or_die(args));
  }
  // The reply text of a call that must succeed.
  std::string ok(std::string_view name, const std::string& args = "{}") {
    InvokeOutcome out = call(name, args);
    // EXPECT rather than ASSERT, so the text is returned either way and the caller's own
    // comparison still shows what came back.
    EXPECT_EQ(out.status, InvokeOutcome::Status::ok) << name << ": " << out.text;
    return out.text;
  }
  // The rejection text of a call that must fail.
  std::string err(std::string_view name, const std::string& args = "{}") {
    InvokeOutcome out = call(name, args);
    EXPECT_EQ(out.status, InvokeOutcome::Status::error) << name << ": " << out.text;
    return out.text;
  }

  sqlite3* raw() { return state_->conn->get(); }
  // Runs SQL directly on the test's connection.
  void exec(const std::string& sql) {
    char* msg = nullptr;
    // On failure both the SQLite message and the statement text are printed.
    ASSERT_EQ(sqlite3_exec(raw(), sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "") << "\n" << sql;
  }
  // The first column of the first row as text ("NULL" for null), or nullopt without a row.
  std::optional<std::string> scalar(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw(), sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(raw());
    std::optional<std::string> out;
    if (st != nullptr && sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      // The length comes from sqlite3_column_bytes, so text with an embedded NUL is kept whole.
      out = t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(st, 0)))
              : std::string("NULL");
    }
    // sqlite3_finalize accepts a null statement, so a failed prepare needs no separate path.
    sqlite3_finalize(st);
    return out;
  }
  // COUNT(*) always yields one row, so value() has something to read.
  long long count(const std::string& table) { return std::stoll(scalar("SELECT COUNT(*) FROM " + table).value()); }
  // Every row of a table with its rowid and every column, in rowid order:
  // equal texts mean no row was added, removed, replaced or changed.
  std::string rows(const std::string& table) {
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw(), ("SELECT rowid, * FROM " + table + " ORDER BY rowid").c_str(), -1, &st, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(raw());
    std::string out;
    while (st != nullptr && sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const unsigned char* t = sqlite3_column_text(st, i);
        out += t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(st, i)))
                 : std::string("NULL");
        // A '|' follows every column and a newline every row, so empty texts still leave visible
        // column boundaries.
        out += '|';
      }
      out += '\n';
    }
    sqlite3_finalize(st);
    return out;
  }

  // The fixture builds this before SetUp runs, and SetUp takes the database path from it.
  TempDir dir_;
  std::string path_;
  std::unique_ptr<AppState> state_;
};

// Records the tests store and send, as JSON text.
inline std::string vehicle_json(const std::string& id, const std::string& make = "Toyota") {
  return R"({"id":")" + id + R"(","make":")" + make +
         R"(","model":"Tacoma","year":2019,"notes":"","wheelbase_m":3.2,"track_front_m":1.6,"track_rear_m":1.6,)"
         R"("mass":{"AxleSplit":{"front_axle_kg":1100.0,"rear_axle_kg":900.0,"front_unsprung_kg":60.0,"rear_unsprung_kg":70.0}},)"
         R"("added_load":[]})";
}

// The loop tests find and replace the bore text and the spring rate 90000.0 by exact substring, so
// their spelling here must not change.
inline std::string shock_json(const std::string& piston_id = "p1", const std::string& ratio = R"({"Direct":1.5})") {
  return R"({"brand":"Fox","series":"2.5 Factory","shock_type":"Coilover","bore_m":0.0635,"shaft_m":0.022,)"
         R"("stroke_m":0.3,"piston_id":")" + piston_id + R"(","motion_ratio":)" + ratio +
         R"(,"spring":{"Single":{"rate_n_per_m":90000.0}},"shocks_per_corner":1,"bypass_tubes":[]})";
}

// The bleed minimum comes before the maximum, and passing them swapped gives the inverted range
// that the targets tests expect to be refused.
inline std::string piston_json(const std::string& id, const std::string& name = "Test piston",
                               const std::string& bleed_min = "1e-7", const std::string& bleed_max = "3e-6") {
  return R"({"id":")" + id + R"(","brand":"Fox","name":")" + name +
         R"(","bore_m":0.0635,"shaft_m":0.022,"port_count":6,"port_area_total_m2":0.0002,"bleed_area_min_m2":)" +
         bleed_min + R"(,"bleed_area_max_m2":)" + bleed_max +
         R"(,"seat_radius_m":0.012,"calibration_state":"theoretical","calibration":{"area_scale":1.0,)"
         R"("bleed_coeff_scale":1.0,"discharge_coeff_scale":1.0,"stack_lift_offset_pa":0.0},"backing_runs":0})";
}

// gas_pa is inserted as raw JSON, so it must be a number literal.
inline std::string stack_json(const std::string& id = "suggested", const std::string& gas_pa = "1000000.0") {
  return R"({"id":")" + id +
         R"(","compression":{"shims":[{"od_m":0.05,"id_m":0.0127,"thickness_m":0.000254,"count":3,"role":"face"}]},)"
         R"("rebound":{"shims":[{"od_m":0.048,"id_m":0.0127,"thickness_m":0.000305,"count":4,"role":"face"}]},)"
         R"("bleed_area_m2":1e-6,"gas_pressure_pa":)" + gas_pa + R"(,"crossover_gap_m":0.0})";
}

// Eight speeds, so each force array in curve_json needs eight values to match.
inline std::string default_grid_json() {
  return R"({"points_mps":[0.0254,0.0508,0.0762,0.127,0.254,0.381,0.508,0.635]})";
}

inline std::string zones_json() {
  return R"({"low_speed_max_mps":0.0635,"knee_mps":0.2032,"reb_low_speed_max_mps":0.1016,"reb_knee_mps":0.254})";
}

inline std::string curve_json(const std::string& comp = "[150.0,280.0,380.0,520.0,800.0,1000.0,1150.0,1280.0]",
                              const std::string& reb = "[300.0,560.0,760.0,1000.0,1500.0,1850.0,2100.0,2300.0]") {
  return R"({"grid":)" + default_grid_json() + R"(,"compression_n":)" + comp + R"(,"rebound_n":)" + reb +
         R"(,"zones":)" + zones_json() + "}";
}

inline std::string run_json(const std::string& id = "run1", const std::string& vehicle = "veh1",
                            const std::string& corner = "FrontLeft", const std::string& piston = "p1",
                            const std::string& curve = curve_json()) {
  // The loop tests replace the gas pressure 1000000.0 by exact text, and stack_id is fixed to
  // suggested, the default id from stack_json.
  return R"({"id":")" + id + R"(","source":"laba7_csv","vehicle_id":")" + vehicle + R"(","corner":")" + corner +
         R"(","stack_id":"suggested","piston_id":")" + piston + R"(","gas_pressure_pa":1000000.0,"temperature_c":null,"samples":[],"curve":)" +
         curve + "}";
}

}  // namespace vorrel::testing
