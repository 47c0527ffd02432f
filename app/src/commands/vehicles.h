#pragma once
// The vehicle library, the shock setup of each vehicle corner, and the
// dyno runs stored for a vehicle.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/cmd_error.h"
#include "domain/dyno.h"
#include "domain/shock.h"
#include "domain/vehicle.h"
#include "lib/app_state.h"

namespace vorrel {

Outcome<std::vector<valving::Vehicle>> list_vehicles(AppState& state);
Outcome<std::optional<valving::Vehicle>> get_vehicle(AppState& state, const std::string& id);
Status save_vehicle(AppState& state, const valving::Vehicle& vehicle);
// Only the vehicle row goes; its shocks, runs and sessions stay.
Status delete_vehicle(AppState& state, const std::string& id);

// The vehicle id, a colon and the corner name.
std::string shock_id(std::string_view vehicle_id, valving::Corner corner);

Status save_shock(AppState& state, const std::string& vehicle_id, valving::Corner corner,
                  const valving::ShockSetup& shock);
Outcome<std::optional<valving::ShockSetup>> get_shock(AppState& state, const std::string& vehicle_id,
                                                      valving::Corner corner);
// For commands that already hold the lock; "no shock setup for {corner}"
// when none can be read.
Outcome<valving::ShockSetup> load_shock(db::Connection& conn, std::string_view vehicle_id, valving::Corner corner);

// Newest first.
Outcome<std::vector<valving::DynoRun>> list_runs(AppState& state, const std::string& vehicle_id);

}  // namespace vorrel
