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

// 1 psi in pascals.
inline constexpr double kPaPerPsi = 6894.757293168;

struct TargetInputs {
  valving::TargetConfig config;  // the given one, else derived from the use case
  valving::VelocityGrid grid;    // the use case's grid for the shock's motion ratio
};

TargetInputs target_inputs(const valving::Vehicle& vehicle, const valving::MotionRatioInput& motion_ratio,
                           const std::optional<valving::TargetConfig>& config);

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
