/*
 * Checks the forward damping model, which for each grid speed finds the pressure at which the flow
 * the piston displaces equals what the valve curtain, the bleed and any open bypass tubes can
 * pass, then turns that pressure into compression and rebound forces with the shaft gas force
 * added or removed. Small hand-built setups are compared with closed forms, the seed pistons are
 * swept for monotonic and non-negative results, flow::Model capacity is checked to rise with
 * pressure, and a step-by-step reference is required to match predict_curve_at bit for bit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "physics/flow_model.h"
#include "physics/forward.h"
#include "physics/plate.h"
#include "physics_fixtures.h"

namespace valving {
namespace {

// The same literal the reference uses, so areas computed here round identically.
constexpr double kPi = 3.141592653589793;

// Bore 5 cm, no shaft, no shims, no tubes, no gas: only the bleed passes flow.
struct BleedOnly {
  ShockSetup shock;
  Piston piston;
  StackSetup stack;
  // The bleed of 1e-5 m^2 lies inside the piston's 0 to 1e-4 range, so it is used unclamped.
  BleedOnly() {
    shock.bore_m = 0.05;
    shock.shaft_m = 0.0;
    piston.port_area_total_m2 = 0.001;
    piston.seat_radius_m = 0.015;
    piston.bleed_area_min_m2 = 0.0;
    piston.bleed_area_max_m2 = 1e-4;
    stack.bleed_area_m2 = 1e-5;
  }
  // Position 0.5 is mid-stroke, the position predict_curve is checked to use.
  DampingCurve at(std::vector<double> v, double position = 0.5) const {
    return predict_curve_at(PredictionInput{shock, piston, stack}, VelocityGrid{std::move(v)},
                            position);
  }
};

// Grouped the same way as the model's area sum so the closed forms compare exactly.
double piston_area(double bore) { return ((bore * 0.5) * (bore * 0.5)) * kPi; }

TEST(ForwardModelTest, BleedOnlyMatchesClosedForm) {
  BleedOnly f;
  const DampingCurve c = f.at({0.254});
  const double ap = piston_area(0.05);
  const double q = ap * 0.254;
  // Bleed flow is 0.65*A*sqrt(2p/850), so p = 425*(q/(0.65*A))^2; for v = 0.254 m/s, p is about
  // 2.50e6 Pa and the force is about 4912.69 N.
  const double closed = ap * (850.0 / 2.0) * std::pow(q / (0.65 * 1e-5), 2.0);
  ASSERT_EQ(c.compression_n.size(), 1u);
  EXPECT_NEAR(c.compression_n[0], closed, closed * 1e-13);
  EXPECT_NEAR(c.compression_n[0], 4912.6895466, 1e-6);
  // With no shaft the rebound annulus equals the piston area, so both sides give the same force.
  EXPECT_EQ(c.rebound_n[0], c.compression_n[0]);
}

// With zero capacity every bracket step fails, so the bracket doubles from 1e5 Pa until it first
// reaches 6.9e7, stopping at 1.024e8 Pa, and bisection then settles on that top.
TEST(ForwardModelTest, NoFlowPathConvergesOnTheBracketTop) {
  BleedOnly f;
  f.stack.bleed_area_m2 = 0.0;
  const DampingCurve c = f.at({0.254});
  EXPECT_EQ(c.compression_n[0], 1.024e8 * piston_area(0.05));
  EXPECT_EQ(c.rebound_n[0], 1.024e8 * piston_area(0.05));
}

// At zero or negative speed no pressure is solved, so each force is the gas force on the shaft
// area clamped at zero: positive gas shows on compression, negative gas on rebound.
TEST(ForwardModelTest, StillShaftFeelsOnlyTheGas) {
  BleedOnly f;
  f.shock.shaft_m = 0.02;
  const double shaft_area = piston_area(0.02);
  struct Case {
    double gas, comp, reb;
  } cases[] = {{0.0, 0.0, 0.0}, {1e6, 1e6 * shaft_area, 0.0}, {-1e6, 0.0, 1e6 * shaft_area}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.gas);
    f.stack.gas_pressure_pa = k.gas;
    const DampingCurve c = f.at({0.0, -0.1});
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(c.compression_n[i], k.comp);
      EXPECT_EQ(c.rebound_n[i], k.reb);
    }
  }
}

TEST(ForwardModelTest, CurveCarriesGridAndDefaultZones) {
  const Piston p = testing::builtin_piston("fox-2.5-hf");
  const ShockSetup shock = testing::shock_for(p);
  const StackSetup stack = testing::starting_stack(p);
  const VelocityGrid grid = VelocityGrid::default_grid();
  const DampingCurve c = predict_curve(PredictionInput{shock, p, stack}, grid);
  EXPECT_EQ(c.grid.points_mps, grid.points_mps);
  EXPECT_EQ(c.compression_n.size(), grid.points_mps.size());
  EXPECT_EQ(c.rebound_n.size(), grid.points_mps.size());
  // Default zones are 2.5 and 8 in/s on compression and 4 and 10 in/s on rebound; an empty grid
  // still carries them.
  EXPECT_EQ(c.zones.low_speed_max_mps, 0.0635);
  EXPECT_EQ(c.zones.knee_mps, 0.2032);
  EXPECT_EQ(c.zones.reb_low_speed_max_mps, 0.1016);
  EXPECT_EQ(c.zones.reb_knee_mps, 0.254);

  const DampingCurve empty = predict_curve(PredictionInput{shock, p, stack}, VelocityGrid{});
  EXPECT_TRUE(empty.grid.points_mps.empty());
  EXPECT_TRUE(empty.compression_n.empty());
  EXPECT_TRUE(empty.rebound_n.empty());
  EXPECT_EQ(empty.zones.knee_mps, 0.2032);
}

TEST(ForwardModelTest, PredictCurveIsMidStroke) {
  const Piston p = testing::builtin_piston("king-2.5");
  ShockSetup shock = testing::shock_for(p);
  // Tubes make the result position-dependent, so the equality shows that the default position is
  // 0.5.
  shock.bypass_tubes = {BypassTube{true, 2e-5, 0.2, 0.5}, BypassTube{false, 1e-5, 0.5, 0.9}};
  const StackSetup stack = testing::starting_stack(p);
  const VelocityGrid grid = VelocityGrid::default_grid();
  const DampingCurve a = predict_curve(PredictionInput{shock, p, stack}, grid);
  const DampingCurve b = predict_curve_at(PredictionInput{shock, p, stack}, grid, 0.5);
  EXPECT_EQ(a.compression_n, b.compression_n);
  EXPECT_EQ(a.rebound_n, b.rebound_n);
}

// A tube counts on its own side when its window holds the position, ends included.
TEST(ForwardModelTest, BypassTubeWindows) {
  BleedOnly f;
  const double base = f.at({0.254}).compression_n[0];
  struct Case {
    const char* label;
    BypassTube tube;
    bool softens_comp, softens_reb;
  } cases[] = {
      {"window starts at 0.5", {true, 1e-5, 0.5, 0.9}, true, false},
      {"window ends at 0.5", {false, 1e-5, 0.1, 0.5}, false, true},
      {"window misses", {true, 1e-5, 0.6, 0.9}, false, false},
  };
  // Each case starts from a fresh setup so one tube never leaks into the next case; a tube open on
  // a side adds flow and so lowers that side's force.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BleedOnly g;
    g.shock.bypass_tubes = {c.tube};
    const DampingCurve curve = g.at({0.254});
    EXPECT_EQ(curve.compression_n[0] < base, c.softens_comp);
    EXPECT_EQ(curve.rebound_n[0] < base, c.softens_reb);
  }
}

TEST(ForwardModelTest, LiftOffsetAndGap) {
  const Piston p0 = testing::builtin_piston("fox-2.5-hf");
  const ShockSetup shock = testing::shock_for(p0);
  StackSetup stack = testing::starting_stack(p0);
  const VelocityGrid grid = VelocityGrid::default_grid();
  auto predict = [&](const Piston& p, const StackSetup& s) {
    return predict_curve(PredictionInput{shock, p, s}, grid);
  };
  const DampingCurve base = predict(p0, stack);

  Piston negative = p0;
  // A negative lift offset is clamped to zero, leaving the forces unchanged.
  negative.calibration.stack_lift_offset_pa = -5e5;
  EXPECT_EQ(predict(negative, stack).compression_n, base.compression_n);

  Piston held = p0;
  // A positive offset is subtracted from the pressure before lift, so the valve opens less and
  // force cannot fall.
  held.calibration.stack_lift_offset_pa = 2e6;
  const DampingCurve stiffer = predict(held, stack);
  for (std::size_t i = 0; i < grid.points_mps.size(); ++i) {
    EXPECT_GE(stiffer.compression_n[i], base.compression_n[i]);
  }

  // With no gap the clamp shims never matter.
  StackSetup no_clamp = stack;
  // Removes the clamp shim, the second entry of the starting stack.
  no_clamp.compression.shims.pop_back();
  EXPECT_EQ(predict(p0, no_clamp).compression_n, base.compression_n);
  // With a gap they stiffen the stack once it closes.
  stack.crossover_gap_m = 1e-5;
  no_clamp.crossover_gap_m = 1e-5;
  const DampingCurve with_clamp = predict(p0, stack);
  const DampingCurve without = predict(p0, no_clamp);
  // The fastest point is checked, where lift is large enough to close the gap and bring in the
  // stiffer total rate.
  EXPECT_GT(with_clamp.compression_n.back(), without.compression_n.back());
}

TEST(ForwardModelTest, ForcesNeverNegative) {
  for (const Piston& p : seed_pistons()) {
    SCOPED_TRACE(p.id);
    ShockSetup shock = testing::shock_for(p);
    StackSetup stack = testing::starting_stack(p);
    // Forces are clamped at zero, so strong gas, negative speeds and zero speed must still give
    // non-negative results.
    for (double gas : {-3e6, 0.0, 3e6}) {
      stack.gas_pressure_pa = gas;
      const DampingCurve c =
          predict_curve(PredictionInput{shock, p, stack}, VelocityGrid{{-0.5, 0.0, 0.01, 0.5, 5.0}});
      for (double force : c.compression_n) EXPECT_GE(force, 0.0);
      for (double force : c.rebound_n) EXPECT_GE(force, 0.0);
    }
  }
}

// Faster shafts need more pressure; a shaft as wide as the bore still predicts.
TEST(ForwardModelTest, ForceRisesWithSpeed) {
  const Piston p = testing::builtin_piston("fox-2.0");
  ShockSetup shock = testing::shock_for(p);
  const StackSetup stack = testing::starting_stack(p);
  std::vector<double> speeds;
  // Forty speeds from 0.05 to 2.0 m/s; a solver that assumes rising capacity should give forces
  // that never fall.
  for (int i = 1; i <= 40; ++i) speeds.push_back(0.05 * i);
  const DampingCurve c = predict_curve(PredictionInput{shock, p, stack}, VelocityGrid{speeds});
  for (std::size_t i = 1; i < speeds.size(); ++i) {
    EXPECT_GE(c.compression_n[i], c.compression_n[i - 1]);
    EXPECT_GE(c.rebound_n[i], c.rebound_n[i - 1]);
  }
  // A shaft wider than the bore drives the annulus to its floor rather than to zero or below.
  shock.shaft_m = shock.bore_m * 2.0;
  const DampingCurve wide = predict_curve(PredictionInput{shock, p, stack}, VelocityGrid{{0.1}});
  EXPECT_TRUE(std::isfinite(wide.rebound_n[0]));
}

// A shaft as wide as the bore, or wider, leaves the least annulus, 1e-9 m^2:
// the rebound side is then the bleed-only closed form on that area.
TEST(ForwardModelTest, ShaftAtLeastTheBoreLeavesTheLeastAnnulus) {
  for (double shaft : {0.05, 0.06}) {
    SCOPED_TRACE(shaft);
    BleedOnly f;
    f.shock.shaft_m = shaft;
    // A bleed small enough that the pressure is well above the bisection's resolution.
    f.stack.bleed_area_m2 = 1e-12;
    const DampingCurve c = f.at({0.254});
    // At the 1e-9 m^2 floor, flow is 2.54e-10 m^3/s and the pressure about 6.5e7 Pa, inside the
    // bracket, giving about 0.065 N.
    const double q = 0.254 * 1e-9;
    const double closed = 1e-9 * (850.0 / 2.0) * std::pow(q / (0.65 * 1e-12), 2.0);
    EXPECT_NEAR(c.rebound_n[0], closed, closed * 1e-13);
  }
}

// A huge lift stops at the port area: more face flexibility changes nothing then.
TEST(ForwardModelTest, ValveAreaStopsAtThePorts) {
  BleedOnly f;
  // Ports of 1e-6 m^2 are far smaller than the curtain this lift opens, so the port area is what
  // limits flow.
  f.piston.port_area_total_m2 = 1e-6;
  f.piston.seat_radius_m = 0.02;
  f.stack.compression.shims = {Shim{0.04, 0.012, 0.00005, 1, ShimRole::face}};
  const DampingCurve soft = f.at({0.254});
  f.stack.compression.shims[0].thickness_m = 0.00002;
  const DampingCurve softer = f.at({0.254});
  // Thinning the face shim adds lift, but the port cap already binds, so the force is the same.
  EXPECT_EQ(soft.compression_n[0], softer.compression_n[0]);
  // Rebound has no shims and only bleeds, so it needs more pressure than compression.
  EXPECT_LT(soft.compression_n[0], f.at({0.254}).rebound_n[0]);
}

}  // namespace
}  // namespace valving

namespace valving {
namespace {

TEST(FlowCapacityTest, NeverDecreasesWithPressure) {
  for (const Piston& p0 : seed_pistons()) {
    SCOPED_TRACE(p0.id);
    Piston p = p0;
    // The offset and a tube open over the whole stroke put kinks into the capacity curve, which
    // must still never fall.
    p.calibration.stack_lift_offset_pa = 3e5;
    ShockSetup shock = testing::shock_for(p);
    shock.bypass_tubes = {BypassTube{true, 1e-5, 0.0, 1.0}};
    const StackSetup stack = testing::starting_stack(p);
    flow::Model model(shock, p, stack.gas_pressure_pa, 0.5);
    model.set_bleed(stack.bleed_area_m2);
    model.set_shims(true, stack.compression.shims, 2e-5);
    model.set_shims(false, {}, 0.0);
    for (bool comp : {true, false}) {
      // Capacity at zero pressure is exactly zero, the starting point for the monotonic check.
      double last = model.capacity(comp, 0.0);
      EXPECT_EQ(last, 0.0);
      // Pressures rise by 7% a step from 1e3 to just under 2e8 Pa, past the solver's bracket top.
      for (double pa = 1e3; pa < 2e8; pa *= 1.07) {
        const double q = model.capacity(comp, pa);
        EXPECT_GE(q, last) << pa;
        last = q;
      }
    }
  }
}

}  // namespace
}  // namespace valving

namespace valving {
namespace {

// The model written out step by step, one capacity evaluation at a time, as
// the reference the optimised solver must reproduce bit for bit.
double ref_max0(double a) { return a > 0.0 ? a : 0.0; }

// Evaluates every operation in the same order as the solver so the results can be compared
// exactly.
DampingCurve reference_predict(const ShockSetup& shock, const Piston& piston,
                               const StackSetup& stack, const VelocityGrid& grid, double pos) {
  const double ap = ((shock.bore_m * 0.5) * (shock.bore_m * 0.5)) * 3.141592653589793;
  const double as = ((shock.shaft_m * 0.5) * (shock.shaft_m * 0.5)) * 3.141592653589793;
  const double diff = ap - as;
  // The annulus never falls below 1e-9 m^2, even when the shaft is as wide as the bore or wider.
  const double ar = diff > 1e-9 ? diff : 1e-9;
  // Gas acts on the shaft area, adding to compression force and subtracting from rebound.
  const double fg = stack.gas_pressure_pa * as;
  const CalibrationParams& cal = piston.calibration;
  auto capacity = [&](const StackStiffness& k, bool comp, double p) {
    if (p <= 0.0) return 0.0;
    // Jet speed sqrt(2p/rho) with a fluid density of 850 kg/m^3.
    const double s = std::sqrt((p + p) / 850.0);
    const double k1 = k.face_pa_per_m, g = k.crossover_gap_m, k1g = k1 * g;
    // A non-positive total rate falls back to the face rate, so the stack has one slope past the
    // gap.
    const double k2 = k.total_pa_per_m > 0.0 ? k.total_pa_per_m : k1;
    double lift = 0.0;
    // A face rate that is non-positive or infinite gives no lift at all.
    if (!(k1 <= 0.0 || std::isinf(k1))) {
      const double x = ref_max0(p - ref_max0(cal.stack_lift_offset_pa));
      // Two-rate lift: below k1*g the face rate alone applies; past it, e.g. k1 = 1e9 Pa/m and g =
      // 3e-5 m so k1*g = 3e4 Pa, a net 5e4 Pa gives 3e-5 + 2e4/k2.
      lift = (g <= 0.0 || x <= k1g) ? x / k1 : ((x - k1g) / k2) + g;
    }
    // Curtain area is the seat circumference times lift.
    const double curtain = (piston.seat_radius_m * 6.283185307179586) * lift;
    const double ports = piston.port_area_total_m2 * cal.area_scale;
    // NaN is handled explicitly because std::min depends on argument order when one side is NaN.
    const double mn = std::isnan(curtain) ? ports : std::isnan(ports) ? curtain : std::min(curtain, ports);
    const double av = ref_max0(mn);
    double ab = stack.bleed_area_m2;
    // The bleed is clamped to the piston's range; one variant sets 1.0 m^2 to push past the top.
    if (ab < piston.bleed_area_min_m2) ab = piston.bleed_area_min_m2;
    if (ab > piston.bleed_area_max_m2) ab = piston.bleed_area_max_m2;
    const double qv = ((cal.discharge_coeff_scale * 0.62) * av) * s;
    const double qb = ((cal.bleed_coeff_scale * 0.65) * ab) * s;
    double qt = 0.0;
    for (const BypassTube& t : shock.bypass_tubes) {
      // A tube counts only on its own side and only when the position lies in its window, ends
      // included.
      if (t.on_compression == comp && t.open_from_fraction <= pos && pos <= t.open_to_fraction) {
        qt = qt + (t.area_m2 * 0.62) * s;
      }
    }
    // The grouping of this sum is kept because floating-point addition order changes the low bits.
    return (qv + qb) + qt;
  };
  auto solve = [&](const StackStiffness& k, bool comp, double q) {
    // The bracket starts at 1e5 Pa and doubles while capacity falls short, stopping once it
    // reaches 6.9e7 Pa, so it tops out at 1.024e8 Pa.
    double hi = 1e5;
    for (;;) {
      const double c = capacity(k, comp, hi);
      if (hi < 6.9e7 && q > c) hi = hi + hi; else break;
    }
    double lo = 0.0;
    // Sixty halvings shrink the bracket by 2^60, and the midpoint is returned.
    for (int i = 0; i < 60; ++i) {
      const double mid = (hi + lo) * 0.5;
      if (q > capacity(k, comp, mid)) lo = mid; else hi = mid;
    }
    return (hi + lo) * 0.5;
  };
  const StackStiffness kc = reduce_stack(stack.compression, stack.crossover_gap_m);
  const StackStiffness kr = reduce_stack(stack.rebound, stack.crossover_gap_m);
  DampingCurve out;
  out.grid = grid;
  for (double v : grid.points_mps) {
    double pc = 0.0, pr = 0.0;
    // Zero or negative speeds solve nothing and leave both pressures at zero.
    if (!(v <= 0.0)) {
      const double qc = ap * v;
      if (!(qc <= 0.0)) pc = solve(kc, true, qc);
      // The operand order differs from the compression line on purpose, to match the solver's
      // rounding.
      const double qr = v * ar;
      if (!(qr <= 0.0)) pr = solve(kr, false, qr);
    }
    // Both forces are clamped at zero after the gas force is applied.
    out.compression_n.push_back(ref_max0(pc * ap + fg));
    out.rebound_n.push_back(ref_max0(pr * ar - fg));
  }
  return out;
}

TEST(ForwardModelTest, MatchesTheStepByStepModelExactly) {
  std::vector<double> speeds;
  // The squares of -2 to 39 include zero and repeat 0.013 and 0.052, so equal speeds appear twice.
  for (int i = -2; i < 40; ++i) speeds.push_back(0.013 * i * i);  // 42 points: three solver blocks
  const VelocityGrid grid{speeds};
  int variant = 0;
  for (const Piston& p0 : seed_pistons()) {
    for (int k = 0; k < 4; ++k, ++variant) {
      SCOPED_TRACE(p0.id + " variant " + std::to_string(k));
      Piston p = p0;
      ShockSetup shock = testing::shock_for(p);
      StackSetup stack = testing::starting_stack(p);
      // Variants build up: calibration, a gap and a rebound crossover shim; then overlapping tubes
      // and an out-of-range bleed; then no compression shims, negative gas and an off-centre
      // position.
      if (k >= 1) {
        p.calibration = CalibrationParams{0.8, 1.7, 0.45, 4e5};
        stack.crossover_gap_m = 3e-5;
        stack.rebound.shims.push_back(Shim{p.bore_m * 0.9, 0.0127, 0.0001524, 2, ShimRole::crossover});
      }
      if (k >= 2) {
        shock.bypass_tubes = {BypassTube{true, 3e-5, 0.1, 0.5}, BypassTube{false, 2e-5, 0.5, 0.8},
                              BypassTube{true, 1e-5, 0.0, 0.4}, BypassTube{true, 4e-6, 0.3, 0.7}};
        stack.bleed_area_m2 = 1.0;  // above the range
      }
      if (k == 3) {
        stack.compression.shims.clear();
        stack.gas_pressure_pa = -2e6;
      }
      const double pos = k == 3 ? 0.35 : 0.5;
      const DampingCurve got = predict_curve_at(PredictionInput{shock, p, stack}, grid, pos);
      const DampingCurve want = reference_predict(shock, p, stack, grid, pos);
      EXPECT_EQ(got.compression_n, want.compression_n);
      EXPECT_EQ(got.rebound_n, want.rebound_n);
    }
  }
  // Four variants for each seed piston; the count shows that six pistons were swept.
  EXPECT_EQ(variant, 24);
}

}  // namespace
}  // namespace valving
