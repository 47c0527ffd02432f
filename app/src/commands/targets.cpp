#include "commands/targets.h"

#include <mutex>

#include "commands/pistons.h"
#include "commands/vehicles.h"
#include "db/rows.h"
#include "physics/forward.h"
#include "physics/validate.h"

namespace vorrel {

using valving::Corner;
using valving::TargetConfig;

TargetInputs target_inputs(const valving::Vehicle& vehicle, const valving::MotionRatioInput& motion_ratio,
                           const std::optional<TargetConfig>& config) {
  TargetInputs out;
  out.config = config ? *config : TargetConfig::from_use_case(vehicle.use_case);
  out.grid = vehicle.use_case.velocity_grid(valving::effective_motion_ratio(motion_ratio));
  return out;
}

Outcome<valving::Vehicle> load_vehicle(db::Connection& conn, std::string_view id) {
  auto vehicle = db::fetch_one_json<valving::Vehicle>(conn, db::Table::vehicles, id);
  if (!vehicle) return vehicle.failure();
  if (!vehicle.value()) return vehicle_not_found();
  return std::move(*vehicle.value());
}

Outcome<valving::CornerTarget> compute_target(AppState& state, const std::string& vehicle_id, Corner corner,
                                              const std::optional<TargetConfig>& config) {
  std::lock_guard guard(state.lock);
  auto vehicle = load_vehicle(*state.conn, vehicle_id);
  if (!vehicle) return vehicle.failure();
  auto shock = load_shock(*state.conn, vehicle_id, corner);
  if (!shock) return shock.failure();
  const valving::CornerMass mass = vehicle.value().corner_mass(corner);
  const TargetInputs in = target_inputs(vehicle.value(), shock.value().motion_ratio, config);
  return valving::corner_target(shock.value(), in.config, in.grid, mass.total_kg, mass.unsprung_kg);
}

Outcome<valving::DampingCurve> predict(AppState& state, const valving::ShockSetup& shock,
                                       const std::string& piston_id, const valving::StackSetup& stack) {
  std::lock_guard guard(state.lock);
  auto piston = load_piston(*state.conn, piston_id);
  if (!piston) return piston.failure();
  if (auto bad = valving::check_prediction(piston.value())) return CmdError{*bad};
  return valving::predict_curve({shock, piston.value(), stack}, valving::VelocityGrid::default_grid());
}

Outcome<valving::SuggestedStack> suggest(AppState& state, const std::string& vehicle_id, Corner corner,
                                         double gas_psi, const std::optional<TargetConfig>& config) {
  std::lock_guard guard(state.lock);
  auto vehicle = load_vehicle(*state.conn, vehicle_id);
  if (!vehicle) return vehicle.failure();
  auto shock = load_shock(*state.conn, vehicle_id, corner);
  if (!shock) return shock.failure();
  auto piston = load_piston(*state.conn, shock.value().piston_id);
  if (!piston) return piston.failure();
  const TargetInputs in = target_inputs(vehicle.value(), shock.value().motion_ratio, config);
  const valving::CornerMass mass = vehicle.value().corner_mass(corner);
  const valving::CornerTarget target =
      valving::corner_target(shock.value(), in.config, in.grid, mass.total_kg, mass.unsprung_kg);
  if (auto bad = valving::check_suggestion(piston.value(), target.target_curve, in.grid)) return CmdError{*bad};
  const auto options = valving::InverseConfig::for_bore(shock.value().bore_m, gas_psi * kPaPerPsi);
  return valving::suggest_stack(shock.value(), piston.value(), target.target_curve, options, in.grid);
}

}  // namespace vorrel
