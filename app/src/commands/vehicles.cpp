/*
 * Stores and reads vehicles, the shock setup of each vehicle corner and the dyno runs of a
 * vehicle, each kept as JSON text beside key columns. shock_id builds a shock's row id from the
 * vehicle id and the corner, so saving the same corner again replaces its earlier setup. Functions
 * taking AppState lock it themselves. load_shock takes a connection for callers already holding
 * the lock and turns a missing row into an error naming the corner.
 */
#include "commands/vehicles.h"

#include <mutex>

#include "db/rows.h"
#include "db/statement.h"

namespace vorrel {

using valving::Corner;
using valving::DynoRun;
using valving::ShockSetup;
using valving::Vehicle;

Outcome<std::vector<Vehicle>> list_vehicles(AppState& state) {
  std::lock_guard guard(state.lock);
  // updated_at is set on every save_vehicle, so the most recently saved vehicle comes first.
  return db::fetch_all_json<Vehicle>(*state.conn, "SELECT json FROM vehicles ORDER BY updated_at DESC");
}

Outcome<std::optional<Vehicle>> get_vehicle(AppState& state, const std::string& id) {
  std::lock_guard guard(state.lock);
  return db::fetch_one_json<Vehicle>(*state.conn, db::Table::vehicles, id);
}

Status save_vehicle(AppState& state, const Vehicle& vehicle) {
  std::lock_guard guard(state.lock);
  const std::string text = valving::json::to_json(vehicle);
  const std::int64_t now = db::now_ms();
  // A vehicle without a year stores SQL NULL in the year column rather than 0.
  const db::Param year =
      vehicle.year ? db::Param{static_cast<std::int64_t>(*vehicle.year)} : db::Param{nullptr};
  return db::execute(
      state.conn->get(),
      "INSERT OR REPLACE INTO vehicles (id, make, model, year, json, updated_at) VALUES (?1,?2,?3,?4,?5,?6)",
      {vehicle.id, vehicle.make, vehicle.model, year, text, now});
}

Status delete_vehicle(AppState& state, const std::string& id) {
  std::lock_guard guard(state.lock);
  return db::execute(state.conn->get(), "DELETE FROM vehicles WHERE id = ?1", {id});
}

// get_shock, load_shock and save_shock all key rows through this, so the three agree on which row
// belongs to a corner.
std::string shock_id(std::string_view vehicle_id, Corner corner) {
  std::string id(vehicle_id);
  id.push_back(':');
  id.append(valving::corner_name(corner));
  return id;
}

Status save_shock(AppState& state, const std::string& vehicle_id, Corner corner, const ShockSetup& shock) {
  std::lock_guard guard(state.lock);
  const std::string text = valving::json::to_json(shock);
  const std::string id = shock_id(vehicle_id, corner);
  // An existing row for the same vehicle and corner is replaced, so a corner holds one setup at a
  // time.
  return db::execute(state.conn->get(),
                     "INSERT OR REPLACE INTO shocks (id, vehicle_id, corner, json) VALUES (?1,?2,?3,?4)",
                     {id, vehicle_id, valving::corner_name(corner), text});
}

Outcome<std::optional<ShockSetup>> get_shock(AppState& state, const std::string& vehicle_id, Corner corner) {
  std::lock_guard guard(state.lock);
  return db::fetch_one_json<ShockSetup>(*state.conn, db::Table::shocks, shock_id(vehicle_id, corner));
}

Outcome<ShockSetup> load_shock(db::Connection& conn, std::string_view vehicle_id, Corner corner) {
  auto shock = db::fetch_one_json<ShockSetup>(conn, db::Table::shocks, shock_id(vehicle_id, corner));
  if (!shock) return shock.error();
  if (!shock.value()) return no_shock_setup(corner);
  return std::move(*shock.value());
}

Outcome<std::vector<DynoRun>> list_runs(AppState& state, const std::string& vehicle_id) {
  std::lock_guard guard(state.lock);
  // Filtered on the vehicle_id column that store_run writes beside each run's JSON, newest
  // created_at first.
  return db::fetch_all_json<DynoRun>(
      *state.conn, "SELECT json FROM dyno_runs WHERE vehicle_id = ?1 ORDER BY created_at DESC", {vehicle_id});
}

}  // namespace vorrel
