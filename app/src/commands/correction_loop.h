#pragma once
// The closed loop of one measured dyno run: store it, recalibrate the
// piston, advise zone by zone and suggest a corrected stack.
#include <optional>
#include <string>
#include <tuple>

#include "commands/cmd_error.h"
#include "curve.h"
#include "domain/dyno.h"
#include "domain/stack.h"
#include "lib/app_state.h"
#include "physics/correction.h"
#include "physics/inverse.h"
#include "physics/targets.h"

namespace vorrel {

struct LoopResult {
  valving::DampingCurve measured;          // the run's curve as received
  valving::DampingCurve target;            // the corner's target on the run's grid
  valving::DampingCurve predicted_before;  // tested stack with the piston as stored before
  double calibration_relative_residual = 0.0;
  valving::CalibrationState calibration_state = valving::CalibrationState::theoretical;
  valving::CorrectionAdvice advice;
  valving::SuggestedStack suggestion;      // searched with the recalibrated piston
};

// The record kept in sessions; its keys are in byte order.
struct SessionRecord {
  double calibration_relative_residual = 0.0;
  valving::CalibrationState calibration_state = valving::CalibrationState::theoretical;
  bool on_target = false;
  std::string run_id;
  std::string stack_id;
  double target_vs_measured_rms_n = 0.0;  // N
};

// Rows are written one statement at a time: a failing step keeps what the
// steps before it stored. A run or piston the core cannot compute with, and
// a measured curve no dyno can have measured, are refused before anything
// is written.
Outcome<LoopResult> import_run_and_correct(AppState& state, const valving::DynoRun& run, double gas_psi,
                                           const valving::StackSetup& stack,
                                           const std::optional<valving::TargetConfig>& config);

}  // namespace vorrel

template <>
struct valving::json::Record<vorrel::LoopResult> {
  static constexpr std::string_view name = "LoopResult";
  static constexpr auto fields() {
    using R = vorrel::LoopResult;
    return std::tuple{field("measured", &R::measured),
                      field("target", &R::target),
                      field("predicted_before", &R::predicted_before),
                      field("calibration_relative_residual", &R::calibration_relative_residual),
                      field("calibration_state", &R::calibration_state),
                      field("advice", &R::advice),
                      field("suggestion", &R::suggestion)};
  }
};

template <>
struct valving::json::Record<vorrel::SessionRecord> {
  static constexpr std::string_view name = "SessionRecord";
  static constexpr auto fields() {
    using R = vorrel::SessionRecord;
    return std::tuple{field("calibration_relative_residual", &R::calibration_relative_residual),
                      field("calibration_state", &R::calibration_state),
                      field("on_target", &R::on_target),
                      field("run_id", &R::run_id),
                      field("stack_id", &R::stack_id),
                      field("target_vs_measured_rms_n", &R::target_vs_measured_rms_n)};
  }
};
