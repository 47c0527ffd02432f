/*
 * Tests the checks run before prediction, suggestion, analysis and calibration, and shows that
 * computing without them still finishes. Each check returns an optional message: empty when the
 * inputs can be computed, otherwise text that names the problem. Helpers from physics_fixtures.h
 * supply a built-in piston, a matching shock and a starting stack.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics/forward.h"
#include "physics/inverse.h"
#include "physics/validate.h"
#include "physics_fixtures.h"

namespace valving {
namespace {

TEST(ValidateTest, Piston) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* label;
    double lo, hi;
    const char* message;  // nullptr: computable
  } cases[] = {
      {"ordered", 1e-7, 1e-6, nullptr},
      {"equal", 1e-6, 1e-6, nullptr},
      {"inverted", 1e-6, 1e-7,
       "piston p1 has an inverted bleed range: bleed_area_min_m2 is above bleed_area_max_m2"},
      {"NaN", nan, 1e-6, "piston p1 has no valid bleed range: its bounds must be numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Piston p;
    p.id = "p1";
    p.bleed_area_min_m2 = c.lo;
    p.bleed_area_max_m2 = c.hi;
    // Equal bounds pass; inverted bounds and NaN bounds give different messages.
    const auto e = check_prediction(p);
    if (c.message == nullptr) {
      EXPECT_FALSE(e.has_value());
    } else {
      EXPECT_EQ(e.value_or(""), c.message);
    }
  }
}

TEST(ValidateTest, Curves) {
  const Piston p = testing::builtin_piston("fox-2.0");
  const VelocityGrid grid = VelocityGrid::default_grid();
  // 8 compression and 5 rebound forces on the 8-point default grid make the lengths disagree.
  DampingCurve c{grid, std::vector<double>(8, 1.0), std::vector<double>(5, 1.0), {}};
  EXPECT_EQ(check_curve(c, "measured curve").value_or(""),
            "measured curve has 8 compression and 5 rebound forces for 8 grid points");
  // check_suggestion reports the same length fault, labelled "target curve".
  EXPECT_EQ(check_suggestion(p, c, grid).value_or(""),
            "target curve has 8 compression and 5 rebound forces for 8 grid points");
  EXPECT_TRUE(check_analysis(c, c, VelocityGrid{{0.1}}) == std::nullopt);
  const ShockSetup shock = testing::shock_for(p);
  const StackSetup stack = testing::starting_stack(p);
  const CalibrationRun runs[] = {{shock, stack, c}};
  // The run's measured curve carries the mismatched lengths, so calibration is refused until
  // rebound is resized to 8 below.
  EXPECT_TRUE(check_calibration(p, runs).has_value());
  // An empty list of runs has its own message.
  EXPECT_EQ(check_calibration(p, {}).value_or(""), "calibration needs at least one run");
  c.rebound_n.resize(8);
  EXPECT_FALSE(check_calibration(p, runs).has_value());
}

// Without the check the computations still finish and stay in bounds.
TEST(ValidateTest, UncheckedInvertedRangeStillComputes) {
  Piston p = testing::builtin_piston("fox-2.0");
  // Swapping the bounds produces exactly the inverted range that check_prediction would reject.
  std::swap(p.bleed_area_min_m2, p.bleed_area_max_m2);
  const ShockSetup shock = testing::shock_for(p);
  const StackSetup stack = testing::starting_stack(p);
  const VelocityGrid grid = VelocityGrid::default_grid();
  const DampingCurve c = predict_curve(PredictionInput{shock, p, stack}, grid);
  // Each force, and below it the suggested stack's rms error, is expected to stay finite despite
  // the inverted range.
  for (double f : c.compression_n) EXPECT_TRUE(std::isfinite(f));
  const SuggestedStack s =
      suggest_stack(shock, p, c, InverseConfig::for_bore(shock.bore_m, 0.0), grid);
  EXPECT_TRUE(std::isfinite(s.rms_n));
}

}  // namespace
}  // namespace valving
