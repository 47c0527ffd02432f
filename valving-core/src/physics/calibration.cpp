/*
 * Fits a piston's four calibration factors to measured damping runs, then grades the fit. Fitter
 * builds one flow model per run from that run's shock, gas pressure, bleed and shim stacks. Each
 * rms call applies one trial vector to every model, solves over the compared speeds and returns
 * the RMS force error. calibrate_piston starts Nelder-Mead from the piston's current calibration,
 * relates the best error to the mean measured force, and grades it with the run count.
 */
#include "physics/calibration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bounds.h"
#include "physics/flow_model.h"
#include "physics/optimize.h"

namespace valving {

namespace {

// The fourth coordinate is in megapascals, so its 0.5 start step moves the offset by 0.5 MPa, of a
// size with the 0.4 steps of the scales.
constexpr double kOffsetUnitPa = 1e6;
constexpr double kScaleMin = 0.3;
constexpr double kScaleMax = 3.0;
constexpr double kOffsetMinPa = -1e6;
constexpr double kOffsetMaxPa = 6e6;
constexpr double kMidStroke = 0.5;
constexpr std::size_t kIterations = 2000;
constexpr std::uint64_t kRunsForCalibrated = 3;
constexpr double kResidualCalibrated = 0.15;
constexpr double kResidualTheoretical = 0.35;

// Points compared for a run: the grid's and the measured grid's common
// length, shortened further when a measured force list (from an imported
// run) holds fewer entries than its grid, so nothing is read past its end.
std::size_t compared_points(const DampingCurve& measured, const VelocityGrid& grid) {
  // Example: a 20-point grid, a measured grid of 20 and a rebound list of 15 compare 15 points.
  return std::min({measured.grid.points_mps.size(), grid.points_mps.size(),
                   measured.compression_n.size(), measured.rebound_n.size()});
}

// The flow models of the runs, built once per calibration; each objective
// evaluation only swaps in its factors and solves again.
class Fitter {
 public:
  Fitter(const Piston& piston, std::span<const CalibrationRun> runs, const VelocityGrid& grid)
      : runs_(runs), grid_(grid) {
    models_.reserve(runs.size());
    for (const CalibrationRun& run : runs) {
      auto& model = models_.emplace_back(run.shock, piston, run.stack.gas_pressure_pa, kMidStroke);
      model.set_bleed(run.stack.bleed_area_m2);
      model.set_shims(true, run.stack.compression.shims, run.stack.crossover_gap_m);
      model.set_shims(false, run.stack.rebound.shims, run.stack.crossover_gap_m);
    }
    comp_.resize(grid.points_mps.size());
    reb_.resize(grid.points_mps.size());
  }

  double rms(std::span<const double> v) {
    const CalibrationParams params = params_from_vec(v);
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
      flow::Model& model = models_[r];
      model.set_calibration(params);
      const DampingCurve& measured = runs_[r].measured;
      const std::size_t n = compared_points(measured, grid_);
      // Points past n are never compared, so they need not be solved.
      const std::span<const double> speeds(grid_.points_mps.data(), n);
      model.forces(speeds, comp_.data(), reb_.data());
      for (std::size_t i = 0; i < n; ++i) {
        const double dc = comp_[i] - measured.compression_n[i];
        const double dr = reb_[i] - measured.rebound_n[i];
        sum = sum + (dc * dc + dr * dr);
      }
      // Both directions count, so one run's n points add 2n terms. Example: four differences of 1
      // N give sum 4, count 4, RMS 1.
      count = count + 2 * n;
    }
    return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
  }

 private:
  std::span<const CalibrationRun> runs_;
  const VelocityGrid& grid_;
  std::vector<flow::Model> models_;
  std::vector<double> comp_;
  std::vector<double> reb_;
};

}  // namespace

// Starts from calibrated and downgrades. No runs means theoretical; fewer than three runs or a
// residual above 0.15 means partially calibrated; a residual above 0.35 overrides everything to
// theoretical. Example: 5 runs at 0.2 give partially_calibrated, 5 at 0.4 give theoretical.
CalibrationState grade_calibration(std::uint64_t backing_runs, double relative_residual) {
  CalibrationState state = CalibrationState::calibrated;
  if (backing_runs == 0) {
    state = CalibrationState::theoretical;
  } else if (backing_runs < kRunsForCalibrated || relative_residual > kResidualCalibrated) {
    state = CalibrationState::partially_calibrated;
  }
  if (relative_residual > kResidualTheoretical) state = CalibrationState::theoretical;
  return state;
}

CalibrationParams params_from_vec(std::span<const double> v) {
  // Only a caller's bug passes fewer than four coordinates.
  if (v.size() < 4) {
    std::fprintf(stderr, "index out of bounds: the len is %zu but the index is %zu\n", v.size(),
                 v.size());
    std::abort();
  }
  CalibrationParams p;
  p.area_scale = clamp_keep_nan(v[0], kScaleMin, kScaleMax);
  p.bleed_coeff_scale = clamp_keep_nan(v[1], kScaleMin, kScaleMax);
  p.discharge_coeff_scale = clamp_keep_nan(v[2], kScaleMin, kScaleMax);
  // Example: a v[3] of 2.5 becomes 2.5e6 Pa, which is passed to clamp_keep_nan with the -1e6 and
  // 6e6 bounds.
  p.stack_lift_offset_pa = clamp_keep_nan(v[3] * kOffsetUnitPa, kOffsetMinPa, kOffsetMaxPa);
  return p;
}

double objective(const Piston& piston, std::span<const CalibrationRun> runs,
                 const VelocityGrid& grid, std::span<const double> v) {
  // Builds every model anew for one evaluation, whereas calibrate_piston builds them once for all
  // iterations.
  Fitter fitter(piston, runs, grid);
  return fitter.rms(v);
}

CalibrationOutcome calibrate_piston(const Piston& piston, std::span<const CalibrationRun> runs,
                                    const VelocityGrid& grid) {
  if (runs.empty()) {
    std::fputs("calibration needs at least one run\n", stderr);
    std::abort();
  }
  const CalibrationParams& c = piston.calibration;
  const double x0[] = {c.area_scale, c.bleed_coeff_scale, c.discharge_coeff_scale,
                       c.stack_lift_offset_pa / kOffsetUnitPa};
  const double steps[] = {0.4, 0.4, 0.4, 0.5};
  Fitter fitter(piston, runs, grid);
  const auto [best, best_value] =
      nelder_mead([&](std::span<const double> v) { return fitter.rms(v); }, x0, steps, kIterations);

  CalibrationOutcome out;
  // Converts the best vector through params_from_vec, just as rms did for each trial vector.
  out.calibration = params_from_vec(best);
  out.rms_error_n = best_value;

  double total = 0.0;
  std::size_t count = 0;
  for (const CalibrationRun& run : runs) {
    const std::size_t n = compared_points(run.measured, grid);
    for (std::size_t i = 0; i < n; ++i) {
      total = total + (std::fabs(run.measured.compression_n[i]) + std::fabs(run.measured.rebound_n[i]));
    }
    count = count + 2 * n;
  }
  out.mean_abs_measured_n = count == 0 ? 0.0 : total / static_cast<double>(count);
  // Example: an RMS of 30 N over a mean measured 200 N gives 0.15. With no measured force, the raw
  // RMS stands in.
  out.relative_residual = out.mean_abs_measured_n > 0.0 ? out.rms_error_n / out.mean_abs_measured_n
                                                        : out.rms_error_n;
  // Runs already behind the piston are added to this call's runs before grading.
  out.backing_runs = static_cast<std::uint64_t>(runs.size()) + piston.backing_runs;
  out.calibration_state = grade_calibration(out.backing_runs, out.relative_residual);
  return out;
}

}  // namespace valving
