/*
 * Computes a corner's target curve, a stack's predicted curve and a suggested stack, reading
 * stored vehicles, shocks and pistons but writing nothing. Each command takes the state's lock,
 * loads what it needs through load_vehicle, load_shock and load_piston, and returns the first load
 * error. Targets and suggestions use the use case's grid for the shock's effective motion ratio,
 * while predict uses the default grid. predict and suggest run a validation check on the piston
 * first and return its message as the error.
 */
#include "commands/targets.h"

#include <mutex>

#include "commands/pistons.h"
#include "commands/vehicles.h"
#include "db/rows.h"
#include "physics/forward.h"
#include "physics/validate.h"
#include "units.h"

namespace vorrel {

using valving::Corner;
using valving::TargetConfig;

valving::VelocityGrid use_case_grid(const valving::Vehicle& vehicle, const valving::ShockSetup& shock) {
  // The grid depends on the shock's motion ratio as well as the vehicle, so two corners of one
  // vehicle can get different grids.
  return vehicle.use_case.velocity_grid(valving::effective_motion_ratio(shock.motion_ratio));
}

valving::CornerTarget target_on(const valving::Vehicle& vehicle, const valving::ShockSetup& shock, Corner corner,
                                const std::optional<TargetConfig>& config, const valving::VelocityGrid& grid) {
  const valving::CornerMass mass = vehicle.corner_mass(corner);
  // A given config replaces the derived one whole; no fields are merged between them.
  const TargetConfig chosen = config ? *config : TargetConfig::from_use_case(vehicle.use_case);
  // Both the corner's total and unsprung masses go into the target.
  return valving::corner_target(shock, chosen, grid, mass.total_kg, mass.unsprung_kg);
}

Outcome<valving::Vehicle> load_vehicle(db::Connection& conn, std::string_view id) {
  auto vehicle = db::fetch_one_json<valving::Vehicle>(conn, db::Table::vehicles, id);
  if (!vehicle) return vehicle.error();
  if (!vehicle.value()) return vehicle_not_found();
  return std::move(*vehicle.value());
}

Outcome<valving::CornerTarget> compute_target(AppState& state, const std::string& vehicle_id, Corner corner,
                                              const std::optional<TargetConfig>& config) {
  std::lock_guard guard(state.lock);
  auto vehicle = load_vehicle(*state.conn, vehicle_id);
  if (!vehicle) return vehicle.error();
  auto shock = load_shock(*state.conn, vehicle_id, corner);
  if (!shock) return shock.error();
  return target_on(vehicle.value(), shock.value(), corner, config, use_case_grid(vehicle.value(), shock.value()));
}

Outcome<valving::DampingCurve> predict(AppState& state, const valving::ShockSetup& shock,
                                       const std::string& piston_id, const valving::StackSetup& stack) {
  std::lock_guard guard(state.lock);
  auto piston = load_piston(*state.conn, piston_id);
  if (!piston) return piston.error();
  // A piston that fails the prediction check is refused with the check's message, before any curve
  // is computed.
  if (auto bad = valving::check_prediction(piston.value())) return CmdError{*bad};
  return valving::predict_curve({shock, piston.value(), stack}, valving::VelocityGrid::default_grid());
}

Outcome<valving::SuggestedStack> suggest(AppState& state, const std::string& vehicle_id, Corner corner,
                                         double gas_psi, const std::optional<TargetConfig>& config) {
  std::lock_guard guard(state.lock);
  auto vehicle = load_vehicle(*state.conn, vehicle_id);
  if (!vehicle) return vehicle.error();
  auto shock = load_shock(*state.conn, vehicle_id, corner);
  if (!shock) return shock.error();
  // The piston comes from the shock setup's piston_id, unlike predict, which takes a piston id
  // from the caller.
  auto piston = load_piston(*state.conn, shock.value().piston_id);
  if (!piston) return piston.error();
  const valving::VelocityGrid grid = use_case_grid(vehicle.value(), shock.value());
  const valving::CornerTarget target = target_on(vehicle.value(), shock.value(), corner, config, grid);
  // Checked against the same target and grid the search below uses.
  if (auto bad = valving::check_suggestion(piston.value(), target.target_curve, grid)) return CmdError{*bad};
  const auto options =
      valving::InverseConfig::for_bore(shock.value().bore_m, gas_psi * valving::units::kPascalsPerPsi);
  return valving::suggest_stack(shock.value(), piston.value(), target.target_curve, options, grid);
}

}  // namespace vorrel
