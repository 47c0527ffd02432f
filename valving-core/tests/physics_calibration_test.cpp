/*
 * Tests fitting a piston's calibration factors to measured damping curves. Synthetic measurements
 * come from predict_curve with factors set by hand, and the fit must recover them closely. Other
 * tests cover the start simplex of nelder_mead, the clamping in params_from_vec, the grading of
 * the outcome from run count and relative residual, how many points the objective compares, and
 * the aborts on bad input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "physics/calibration.h"
#include "physics/forward.h"
#include "physics/optimize.h"
#include "physics_fixtures.h"

namespace valving {
namespace {

// The first vector is below the bounds and the second above: the area scale floors at 0.3, the
// bleed scale caps at 3.0, and the fourth coordinate is in MPa (−2 becomes −1e6 Pa, 7 becomes 6e6
// Pa). The fifth value of high is not used by any checked field.
TEST(ParamsFromVecTest, Clamps) {
  const double low[] = {0.1, 5.0, 1.0, -2.0};
  const CalibrationParams a = params_from_vec(low);
  EXPECT_EQ(a.area_scale, 0.3);
  EXPECT_EQ(a.bleed_coeff_scale, 3.0);
  EXPECT_EQ(a.discharge_coeff_scale, 1.0);
  EXPECT_EQ(a.stack_lift_offset_pa, -1e6);
  const double high[] = {1.0, 1.0, 1.0, 7.0, 99.0};
  EXPECT_EQ(params_from_vec(high).stack_lift_offset_pa, 6e6);
}

// Piston, shock, stack and grid are built through the shared test helpers for the fox-2.5-hf
// catalogue piston.
struct Fixture {
  Piston piston = testing::builtin_piston("fox-2.5-hf");
  ShockSetup shock = testing::shock_for(piston);
  StackSetup stack = testing::starting_stack(piston);
  VelocityGrid grid = VelocityGrid::default_grid();
  // A "measured" curve: the prediction of a piston whose ports flow 30 % less.
  DampingCurve measured() const {
    Piston real = piston;
    real.calibration.area_scale = 0.7;
    real.calibration.bleed_coeff_scale = 1.2;
    return predict_curve(PredictionInput{shock, real, stack}, grid);
  }
};

TEST(CalibrationTest, StartVertices) {
  const Fixture f;
  const DampingCurve m = f.measured();
  const CalibrationRun runs[] = {{f.shock, f.stack, m}};
  // The optimiser sees these vertices first; replay them through the objective.
  std::vector<std::vector<double>> seen;
  // Records every vertex before scoring it, so the test sees the exact order in which points are
  // evaluated.
  const auto spy = [&](std::span<const double> v) {
    seen.emplace_back(v.begin(), v.end());
    return objective(f.piston, runs, f.grid, v);
  };
  const double x0[] = {1.0, 1.0, 1.0, 0.0};
  const double steps[] = {0.4, 0.4, 0.4, 0.5};
  (void)nelder_mead(spy, x0, steps, 0);
  const std::vector<std::vector<double>> expected{
      {1, 1, 1, 0}, {1.4, 1, 1, 0}, {1, 1.4, 1, 0}, {1, 1, 1.4, 0}, {1, 1, 1, 0.5}};
  // With 0 as the last argument, only the start simplex is evaluated: x0, then x0 moved by its
  // step along each axis in turn.
  EXPECT_EQ(seen, expected);
}

TEST(CalibrationTest, FitsAMeasuredRun) {
  const Fixture f;
  const DampingCurve m = f.measured();
  const CalibrationRun runs[] = {{f.shock, f.stack, m}};
  const double start[] = {1.0, 1.0, 1.0, 0.0};
  const double before = objective(f.piston, runs, f.grid, start);
  const CalibrationOutcome out = calibrate_piston(f.piston, runs, f.grid);
  // A single run gives one backing run and the partially calibrated state; the fit must cut the
  // start error by more than 95 %.
  EXPECT_LT(out.rms_error_n, before * 0.05);
  EXPECT_EQ(out.backing_runs, 1u);
  EXPECT_EQ(out.calibration_state, CalibrationState::partially_calibrated);
  double total = 0.0;
  // The mean absolute measured force is the sum over eight compression and eight rebound points,
  // divided by 16.
  for (std::size_t i = 0; i < 8; ++i) total = total + (std::fabs(m.compression_n[i]) + std::fabs(m.rebound_n[i]));
  EXPECT_EQ(out.mean_abs_measured_n, total / 16.0);
  EXPECT_EQ(out.relative_residual, out.rms_error_n / out.mean_abs_measured_n);
  // The reported error is that of the returned factors.
  const double fitted[] = {out.calibration.area_scale, out.calibration.bleed_coeff_scale,
                           out.calibration.discharge_coeff_scale,
                           out.calibration.stack_lift_offset_pa / 1e6};
  EXPECT_NEAR(objective(f.piston, runs, f.grid, fitted), out.rms_error_n, 1e-9);
}

// Zero runs always grade theoretical. Three or more runs with r up to 0.15 grade calibrated.
// Otherwise r up to 0.35 gives partially calibrated, and anything larger, including infinity,
// gives theoretical.
TEST(CalibrationTest, GradingTable) {
  using S = CalibrationState;
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::uint64_t runs;
    double r;
    S state;
  } cases[] = {
      {0, 0.0, S::theoretical},          {0, 0.5, S::theoretical},
      {1, 0.0, S::partially_calibrated}, {2, 0.35, S::partially_calibrated},
      {3, 0.15, S::calibrated},          {3, 0.0, S::calibrated},
      {3, 0.1500001, S::partially_calibrated}, {7, 0.35, S::partially_calibrated},
      {1, 0.3500001, S::theoretical},    {9, inf, S::theoretical},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.runs << " runs, r " << c.r);
    EXPECT_EQ(grade_calibration(c.runs, c.r), c.state);
  }
}

// No flow path, no shaft, no gas: every prediction is the bracket top times
// the piston area whatever the factors, so the residual is set by the data.
TEST(CalibrationTest, OutcomeIsGradedFromRunsAndResidual) {
  Fixture f;
  f.piston.bleed_area_min_m2 = 0.0;
  f.piston.bleed_area_max_m2 = 0.0;
  f.shock.shaft_m = 0.0;
  f.stack.compression.shims.clear();
  f.stack.rebound.shims.clear();
  const DampingCurve flat = predict_curve(PredictionInput{f.shock, f.piston, f.stack}, f.grid);
  struct Case {
    std::uint64_t earlier;
    double r;
    CalibrationState state;
  } cases[] = {{0, 0.1, CalibrationState::partially_calibrated},
               {2, 0.1, CalibrationState::calibrated},
               {2, 0.2, CalibrationState::partially_calibrated},
               {0, 0.5, CalibrationState::theoretical}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    Piston p = f.piston;
    p.backing_runs = c.earlier;
    DampingCurve m = flat;
    // Dividing the flat prediction by 1 + r makes every error r times its measurement. For
    // example, r = 0.1 gives an error of 0.1 × m at each point, so the relative residual is
    // exactly r. The run count is the earlier runs plus this one.
    for (double& x : m.compression_n) x = x / (1.0 + c.r);
    for (double& x : m.rebound_n) x = x / (1.0 + c.r);
    const CalibrationRun runs[] = {{f.shock, f.stack, m}};
    const CalibrationOutcome out = calibrate_piston(p, runs, f.grid);
    EXPECT_EQ(out.backing_runs, c.earlier + 1);
    EXPECT_NEAR(out.relative_residual, c.r, 1e-9);
    EXPECT_EQ(out.calibration_state, c.state);
  }
}

TEST(CalibrationTest, ComparedPoints) {
  const Fixture f;
  DampingCurve zero = f.measured();
  std::fill(zero.compression_n.begin(), zero.compression_n.end(), 0.0);
  std::fill(zero.rebound_n.begin(), zero.rebound_n.end(), 0.0);
  const CalibrationRun zr[] = {{f.shock, f.stack, zero}};
  const CalibrationOutcome z = calibrate_piston(f.piston, zr, VelocityGrid{{0.0254, 0.0508}});
  EXPECT_EQ(z.mean_abs_measured_n, 0.0);
  // With all measurements zero, the mean is 0 and the relative residual is the RMS error itself
  // rather than a division by zero.
  EXPECT_EQ(z.relative_residual, z.rms_error_n);

  // A shorter grid compares only its points; a measured list shorter than
  // its grid shortens the comparison instead of being read past its end.
  DampingCurve m = f.measured();
  const CalibrationRun runs[] = {{f.shock, f.stack, m}};
  const double v[] = {1.3, 0.9, 1.0, 0.1};
  const double two = objective(f.piston, runs, VelocityGrid{{m.grid.points_mps[0], m.grid.points_mps[1]}}, v);
  m.rebound_n.resize(2);
  const CalibrationRun short_runs[] = {{f.shock, f.stack, m}};
  // The objective compares only as many points as both the grid and the measured list have, and an
  // empty run list scores 0.
  EXPECT_EQ(objective(f.piston, short_runs, f.grid, v), two);
  EXPECT_EQ(objective(f.piston, {}, f.grid, v), 0.0);
}

TEST(CalibrationDeathTest, NeedsARun) {
  const Fixture f;
  // An empty run list aborts with this message rather than returning an outcome.
  EXPECT_DEATH(calibrate_piston(f.piston, {}, f.grid), "calibration needs at least one run");
}

}  // namespace
}  // namespace valving

namespace valving {
namespace {

TEST(CalibrationDeathTest, ParamsNeedFourCoordinates) {
  const double three[] = {1.0, 1.0, 1.0};
  // A vector of only three values aborts with a bounds message instead of reading a fourth.
  EXPECT_DEATH(params_from_vec(three), "index out of bounds");
}

}  // namespace
}  // namespace valving
