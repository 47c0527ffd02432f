/*
 * Tests how TargetConfig is derived from a UseCase and how corner_target turns a shock setup, two
 * masses and a velocity grid into a CornerTarget. The use-case test checks the frequency band and
 * damping ratios for several terrain mixes and driving styles, and that a NaN style carries
 * through. One worked example is traced through wheel rate, frequency, damping, preload, sag and
 * the target curve. Further tests cover spring variants and edge inputs: infinite rate, no sprung
 * mass, an empty grid and frequencies at the band ends. shock_with fixes the stroke at 0.3 m,
 * which bounds every ride height here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "json/json.h"
#include "physics/targets.h"

namespace valving {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// All-zero weights are expected to give the same band as equal weights (1.1 to 1.525 Hz), and
// styles outside 0 to 1 are included with fixed expectations.
TEST(TargetConfigTest, FromUseCase) {
  struct Case {
    const char* label;
    TerrainMix terrain;
    double style;
    double low, high, comp, reb;
  } cases[] = {
      {"default", {1, 1, 1, 1}, 0.4, 1.1, 1.525, 0.348, 0.5336},
      {"rock crawl, style 1", {1, 0, 0, 0}, 1.0, 0.9, 1.3, 0.49, 0.7},
      {"desert, style below 0", {0, 0, 0, 1}, -0.5, 1.3, 1.8, 0.25, 0.42},
      {"no weights, style above 1", {0, 0, 0, 0}, 2.0, 1.1, 1.525, 0.42, 0.644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    UseCase u = UseCase::default_use_case();
    u.terrain = c.terrain;
    u.driving_style = c.style;
    const TargetConfig t = TargetConfig::from_use_case(u);
    EXPECT_NEAR(t.freq_band_hz[0], c.low, 1e-12);
    EXPECT_NEAR(t.freq_band_hz[1], c.high, 1e-12);
    EXPECT_NEAR(t.zeta_comp, c.comp, 1e-12);
    EXPECT_NEAR(t.zeta_rebound, c.reb, 1e-12);
  }
  UseCase nan_style = UseCase::default_use_case();
  nan_style.driving_style = std::nan("");
  // A NaN style must come out as a NaN zeta_comp rather than being replaced by a number.
  EXPECT_TRUE(std::isnan(TargetConfig::from_use_case(nan_style).zeta_comp));
}

// Every shock built here has a 0.3 m stroke; the ride-height expectations of 0.3 depend on it.
ShockSetup shock_with(MotionRatioInput ratio, SpringConfig spring) {
  ShockSetup s;
  s.motion_ratio = std::move(ratio);
  s.spring = std::move(spring);
  s.stroke_m = 0.3;
  return s;
}

// This shared default is built once, during static initialization, and used by the corner tests.
const TargetConfig kDefault = TargetConfig::from_use_case(UseCase::default_use_case());

TEST(CornerTargetTest, WorkedExample) {
  const VelocityGrid grid{{0.0254, 0.254}};
  for (const MotionRatioInput& ratio :
       {MotionRatioInput{MotionRatioInput::Direct{1.5}}, MotionRatioInput{MotionRatioInput::Angle{1.5, 0.0}}}) {
    ShockSetup shock = shock_with(ratio, SpringConfig{SpringConfig::Single{50000.0}});
    // Sprung mass is 500 - 50 = 450 kg. Wheel rate is 50000 / 1.5² ≈ 22222.2 N/m, frequency is
    // sqrt(22222.2 / 450) / 2π ≈ 1.1184 Hz, and critical damping is 2·sqrt(22222.2 · 450) ≈
    // 6324.56.
    const CornerTarget t = corner_target(shock, kDefault, grid, 500.0, 50.0);
    EXPECT_EQ(t.sprung_kg, 450.0);
    EXPECT_NEAR(t.wheel_rate_n_per_m, 22222.2222, 1e-3);
    EXPECT_NEAR(t.natural_freq_hz, 1.1184, 1e-4);
    EXPECT_EQ(t.spring_fit, SpringFit::Ok);
    EXPECT_NEAR(t.critical_damping_wheel, 6324.56, 1e-2);
    // Shaft damping is critical damping times ratio² times zeta: 6324.56 · 2.25 · 0.348 ≈ 4952.13,
    // and with 0.5336 it gives ≈ 7593.26 for rebound.
    EXPECT_NEAR(t.shaft_damping_comp, 4952.13, 1e-2);
    EXPECT_NEAR(t.shaft_damping_rebound, 7593.26, 1e-2);
    // Preload is 450 · 9.80665 ≈ 4412.99 N. Wheel sag is 4412.99 / 22222.2 ≈ 0.1986 m, which
    // divided by 1.5 gives 0.13239 m at the shock, leaving 0.3 - 0.13239 = 0.16761 m of ride
    // height.
    EXPECT_NEAR(t.preload_force_n, 4412.99, 1e-2);
    EXPECT_NEAR(t.static_shock_sag_m, 0.13239, 1e-5);
    EXPECT_NEAR(t.ride_height_m, 0.16761, 1e-5);
    // Curve force is velocity times shaft damping: 0.0254 · 4952.13 ≈ 125.78 N.
    EXPECT_NEAR(t.target_curve.compression_n[0], 125.78, 1e-2);
    EXPECT_NEAR(t.target_curve.rebound_n[0], 192.87, 1e-2);
    // Exact equality pins that no other factor enters the curve.
    EXPECT_EQ(t.target_curve.compression_n[1], 0.254 * t.shaft_damping_comp);
    EXPECT_EQ(t.target_curve.zones.reb_knee_mps, 0.254);
    // shocks_per_corner plays no part.
    shock.shocks_per_corner = 2;
    EXPECT_EQ(corner_target(shock, kDefault, grid, 500.0, 50.0).shaft_damping_comp,
              t.shaft_damping_comp);
  }
  ShockSetup angled =
      shock_with(MotionRatioInput{MotionRatioInput::Angle{1.5, 60.0}}, SpringConfig{SpringConfig::Single{50000.0}});
  const CornerTarget a = corner_target(angled, kDefault, grid, 500.0, 50.0);
  // At 60° the expected rate of 50000 / 9 matches an effective ratio of 1.5 / cos 60° = 3; an
  // angle of 0 matches Direct.
  EXPECT_NEAR(a.wheel_rate_n_per_m, 50000.0 / 9.0, 1e-6);
}

// Dual rates combine in series, 30000·60000 / 90000 = 20000, and a half at 0 or below drops out.
// Triple rates skip negatives: 100 and 200 in series give 200/3. A lone -5 stays -5, zeros give 0,
// and an empty list gives infinity.
TEST(CornerTargetTest, SpringRates) {
  using Rates = std::vector<double>;
  struct Case {
    const char* label;
    SpringConfig spring;
    double k;  // recovered from the wheel rate at ratio 1
  } cases[] = {
      {"dual in series", {SpringConfig::DualRate{30000.0, 60000.0, 0.05}}, 20000.0},
      {"dual soft 0", {SpringConfig::DualRate{0.0, 50000.0, 0.05}}, 50000.0},
      {"dual stiff negative", {SpringConfig::DualRate{40000.0, -1.0, 0.05}}, 40000.0},
      {"triple skips leading negative", {SpringConfig::Triple{Rates{-5, 100, 200}, {}}}, 200.0 / 3.0},
      {"triple skips inner negative", {SpringConfig::Triple{Rates{100, -5, 200}, {}}}, 200.0 / 3.0},
      {"triple one negative", {SpringConfig::Triple{Rates{-5}, {}}}, -5.0},
      {"triple zeros", {SpringConfig::Triple{Rates{0, 0}, {}}}, 0.0},
      {"triple empty", {SpringConfig::Triple{}}, kInf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ShockSetup shock = shock_with(MotionRatioInput{MotionRatioInput::Direct{1.0}}, c.spring);
    const CornerTarget t = corner_target(shock, kDefault, VelocityGrid{{0.1}}, 500.0, 50.0);
    if (std::isinf(c.k)) {
      EXPECT_EQ(t.wheel_rate_n_per_m, c.k);
    } else {
      EXPECT_NEAR(t.wheel_rate_n_per_m, c.k, 1e-9);
    }
    // Rates of 0 or below are expected to give zero frequency, sag and critical damping, and to
    // count as Ok.
    if (!(c.k > 0.0)) {
      EXPECT_EQ(t.natural_freq_hz, 0.0);
      EXPECT_EQ(t.spring_fit, SpringFit::Ok);
      EXPECT_EQ(t.static_shock_sag_m, 0.0);
      EXPECT_EQ(t.critical_damping_wheel, 0.0);
    }
    // An infinite rate means TooStiff and no sag, so the ride height is the full 0.3 stroke and
    // the curve force is infinite.
    if (std::isinf(c.k)) {
      EXPECT_EQ(t.spring_fit, SpringFit::TooStiff);
      EXPECT_EQ(t.static_shock_sag_m, 0.0);
      EXPECT_EQ(t.ride_height_m, 0.3);
      EXPECT_EQ(t.target_curve.compression_n[0], kInf);
    }
  }
}

// An infinite spring rate on a corner with no sprung mass: 0 x inf must not
// leak NaN into the frequency, the damping or the target curve.
TEST(CornerTargetTest, InfiniteRateWithoutSprungMass) {
  const ShockSetup shock =
      shock_with(MotionRatioInput{MotionRatioInput::Direct{1.5}}, SpringConfig{SpringConfig::Triple{}});
  // Total and unsprung mass are both 60 kg, so sprung mass is 0, while the empty Triple gives an
  // infinite rate.
  const CornerTarget t = corner_target(shock, kDefault, VelocityGrid{{0.0254, 0.254}}, 60.0, 60.0);
  EXPECT_EQ(t.sprung_kg, 0.0);
  EXPECT_EQ(t.wheel_rate_n_per_m, kInf);
  EXPECT_EQ(t.natural_freq_hz, 0.0);
  // With zero sprung mass the fit is Ok, not the TooStiff that an infinite rate gives at 450 kg.
  EXPECT_EQ(t.spring_fit, SpringFit::Ok);
  EXPECT_EQ(t.critical_damping_wheel, 0.0);
  EXPECT_EQ(t.shaft_damping_comp, 0.0);
  EXPECT_EQ(t.shaft_damping_rebound, 0.0);
  EXPECT_EQ(t.target_curve.compression_n, (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(t.target_curve.rebound_n, (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(t.preload_force_n, 0.0);
  EXPECT_EQ(t.static_shock_sag_m, 0.0);
  EXPECT_EQ(t.ride_height_m, 0.3);
}

TEST(CornerTargetTest, BoundedInputs) {
  const ShockSetup shock =
      shock_with(MotionRatioInput{MotionRatioInput::Direct{1.0}}, SpringConfig{SpringConfig::Single{50000.0}});
  // Unsprung above total: nothing sprung, nothing to damp.
  const CornerTarget none = corner_target(shock, kDefault, VelocityGrid{{0.1}}, 50.0, 60.0);
  // Unsprung mass above total (50 - 60) floors sprung mass at 0 rather than making it negative.
  EXPECT_EQ(none.sprung_kg, 0.0);
  EXPECT_EQ(none.natural_freq_hz, 0.0);
  EXPECT_EQ(none.spring_fit, SpringFit::Ok);
  EXPECT_EQ(none.target_curve.compression_n[0], 0.0);
  // Sag above the stroke leaves no ride height.
  ShockSetup soft = shock_with(MotionRatioInput{MotionRatioInput::Direct{1.0}}, SpringConfig{SpringConfig::Single{1000.0}});
  // At rate 1000 with 450 kg sprung, sag is 450·9.80665 / 1000 ≈ 4.41 m, far past the 0.3 stroke,
  // so ride height is held at 0.0.
  EXPECT_EQ(corner_target(soft, kDefault, VelocityGrid{}, 500.0, 50.0).ride_height_m, 0.0);
  // Empty grid: empty curve, default zones.
  const CornerTarget empty = corner_target(shock, kDefault, VelocityGrid{}, 500.0, 50.0);
  EXPECT_TRUE(empty.target_curve.compression_n.empty());
  // The zones still take their default values when the grid has no points.
  EXPECT_EQ(empty.target_curve.zones.low_speed_max_mps, 0.0635);
  // Frequency against the band: ends are Ok, below is TooSoft.
  const double f = corner_target(shock, kDefault, VelocityGrid{}, 500.0, 50.0).natural_freq_hz;
  TargetConfig at_end = kDefault;
  at_end.freq_band_hz = {f, f};
  // A band of {f, f} shows both ends are inclusive.
  EXPECT_EQ(corner_target(shock, at_end, VelocityGrid{}, 500.0, 50.0).spring_fit, SpringFit::Ok);
  // Raising the low end one step above f with nextafter makes the same frequency TooSoft.
  at_end.freq_band_hz = {std::nextafter(f, 10.0), 10.0};
  EXPECT_EQ(corner_target(shock, at_end, VelocityGrid{}, 500.0, 50.0).spring_fit, SpringFit::TooSoft);
}

}  // namespace
}  // namespace valving
