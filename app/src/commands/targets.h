#pragma once
// The target of one corner, the prediction of one stack and the suggested
// stack for a corner. None of them writes a row.
#include <optional>
#include <string>
#include <utility>

#include "commands/cmd_error.h"
#include "curve.h"
#include "domain/shock.h"
#include "domain/stack.h"
#include "domain/vehicle.h"
#include "lib/app_state.h"
#include "physics/inverse.h"
#include "physics/targets.h"

namespace vorrel {

// The use case's grid for the shock's effective motion ratio.
valving::VelocityGrid use_case_grid(const valving::Vehicle& vehicle, const valving::ShockSetup& shock);

// The corner's target on grid: its masses, and the given configuration or
// the one derived from the vehicle's use case.
valving::CornerTarget target_on(const valving::Vehicle& vehicle, const valving::ShockSetup& shock,
                                valving::Corner corner, const std::optional<valving::TargetConfig>& config,
                                const valving::VelocityGrid& grid);

Outcome<valving::CornerTarget> compute_target(AppState& state, const std::string& vehicle_id,
                                              valving::Corner corner,
                                              const std::optional<valving::TargetConfig>& config);

// On the default grid, with the piston named by piston_id (not the shock's).
Outcome<valving::DampingCurve> predict(AppState& state, const valving::ShockSetup& shock,
                                       const std::string& piston_id, const valving::StackSetup& stack);

Outcome<valving::SuggestedStack> suggest(AppState& state, const std::string& vehicle_id, valving::Corner corner,
                                         double gas_psi, const std::optional<valving::TargetConfig>& config);

// For commands that hold the lock: the stored vehicle, "vehicle not found" without one.
Outcome<valving::Vehicle> load_vehicle(db::Connection& conn, std::string_view id);

}  // namespace vorrel
