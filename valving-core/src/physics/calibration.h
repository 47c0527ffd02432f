#pragma once
// Piston calibration: fitting the flow model's factors to measured curves.
#include <cstdint>
#include <span>
#include <vector>

#include "curve.h"
#include "domain/piston.h"
#include "domain/shock.h"
#include "domain/stack.h"

namespace valving {

// One measured run to fit against; the caller owns the records.
struct CalibrationRun {
  const ShockSetup& shock;    // shock the run was measured on
  const StackSetup& stack;    // stack it was made with
  const DampingCurve& measured;  // measured curve on its own grid
};

struct CalibrationOutcome {
  CalibrationParams calibration;        // fitted factors, clamped to their ranges
  double rms_error_n = 0.0;             // RMS force error of the fit, N (+inf if nothing finite)
  double mean_abs_measured_n = 0.0;     // mean |measured force| over the compared points, N
  double relative_residual = 0.0;       // rms / mean, or rms when the mean is 0
  std::uint64_t backing_runs = 0;       // runs given plus the piston's earlier runs
  CalibrationState calibration_state = CalibrationState::theoretical;
};

// The factors an optimiser vector stands for (offset in units of 1e6 Pa),
// each clamped to its range. v holds at least four entries.
CalibrationParams params_from_vec(std::span<const double> v);

// RMS force error, N, of the runs' predictions with the factors of v.
double objective(const Piston& piston, std::span<const CalibrationRun> runs,
                 const VelocityGrid& grid, std::span<const double> v);

// The state earned by this many backing runs at this relative residual.
CalibrationState grade_calibration(std::uint64_t backing_runs, double relative_residual);

// Fits the piston's factors to the runs from its current ones and grades
// the result. At least one run: an empty list is a programming error and aborts.
CalibrationOutcome calibrate_piston(const Piston& piston, std::span<const CalibrationRun> runs,
                                    const VelocityGrid& grid);

}  // namespace valving
