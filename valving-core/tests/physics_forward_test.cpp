#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics/flow_model.h"
#include "physics/forward.h"
#include "physics_fixtures.h"

namespace valving {
namespace {

constexpr double kPi = 3.141592653589793;

// Bore 5 cm, no shaft, no shims, no tubes, no gas: only the bleed passes flow.
struct BleedOnly {
  ShockSetup shock;
  Piston piston;
  StackSetup stack;
  BleedOnly() {
    shock.bore_m = 0.05;
    shock.shaft_m = 0.0;
    piston.port_area_total_m2 = 0.001;
    piston.seat_radius_m = 0.015;
    piston.bleed_area_min_m2 = 0.0;
    piston.bleed_area_max_m2 = 1e-4;
    stack.bleed_area_m2 = 1e-5;
  }
  DampingCurve at(std::vector<double> v, double position = 0.5) const {
    return predict_curve_at(PredictionInput{shock, piston, stack}, VelocityGrid{std::move(v)},
                            position);
  }
};

double piston_area(double bore) { return ((bore * 0.5) * (bore * 0.5)) * kPi; }

TEST(ForwardModelTest, BleedOnlyMatchesClosedForm) {
  BleedOnly f;
  const DampingCurve c = f.at({0.254});
  const double ap = piston_area(0.05);
  const double q = ap * 0.254;
  const double closed = ap * (850.0 / 2.0) * std::pow(q / (0.65 * 1e-5), 2.0);
  ASSERT_EQ(c.compression_n.size(), 1u);
  EXPECT_NEAR(c.compression_n[0], closed, closed * 1e-13);
  EXPECT_NEAR(c.compression_n[0], 4912.6895466, 1e-6);
  EXPECT_EQ(c.rebound_n[0], c.compression_n[0]);
}

TEST(ForwardModelTest, NoFlowPathConvergesOnTheBracketTop) {
  BleedOnly f;
  f.stack.bleed_area_m2 = 0.0;
  const DampingCurve c = f.at({0.254});
  EXPECT_EQ(c.compression_n[0], 1.024e8 * piston_area(0.05));
  EXPECT_EQ(c.rebound_n[0], 1.024e8 * piston_area(0.05));
}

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
  negative.calibration.stack_lift_offset_pa = -5e5;
  EXPECT_EQ(predict(negative, stack).compression_n, base.compression_n);

  Piston held = p0;
  held.calibration.stack_lift_offset_pa = 2e6;
  const DampingCurve stiffer = predict(held, stack);
  for (std::size_t i = 0; i < grid.points_mps.size(); ++i) {
    EXPECT_GE(stiffer.compression_n[i], base.compression_n[i]);
  }

  // With no gap the clamp shims never matter.
  StackSetup no_clamp = stack;
  no_clamp.compression.shims.pop_back();
  EXPECT_EQ(predict(p0, no_clamp).compression_n, base.compression_n);
  // With a gap they stiffen the stack once it closes.
  stack.crossover_gap_m = 1e-5;
  no_clamp.crossover_gap_m = 1e-5;
  const DampingCurve with_clamp = predict(p0, stack);
  const DampingCurve without = predict(p0, no_clamp);
  EXPECT_GT(with_clamp.compression_n.back(), without.compression_n.back());
}

TEST(ForwardModelTest, ForcesNeverNegative) {
  for (const Piston& p : seed_pistons()) {
    SCOPED_TRACE(p.id);
    ShockSetup shock = testing::shock_for(p);
    StackSetup stack = testing::starting_stack(p);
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
  for (int i = 1; i <= 40; ++i) speeds.push_back(0.05 * i);
  const DampingCurve c = predict_curve(PredictionInput{shock, p, stack}, VelocityGrid{speeds});
  for (std::size_t i = 1; i < speeds.size(); ++i) {
    EXPECT_GE(c.compression_n[i], c.compression_n[i - 1]);
    EXPECT_GE(c.rebound_n[i], c.rebound_n[i - 1]);
  }
  shock.shaft_m = shock.bore_m * 2.0;
  const DampingCurve wide = predict_curve(PredictionInput{shock, p, stack}, VelocityGrid{{0.1}});
  EXPECT_TRUE(std::isfinite(wide.rebound_n[0]));
}

// A huge lift stops at the port area: more face flexibility changes nothing then.
TEST(ForwardModelTest, ValveAreaStopsAtThePorts) {
  BleedOnly f;
  f.piston.port_area_total_m2 = 1e-6;
  f.piston.seat_radius_m = 0.02;
  f.stack.compression.shims = {Shim{0.04, 0.012, 0.00005, 1, ShimRole::face}};
  const DampingCurve soft = f.at({0.254});
  f.stack.compression.shims[0].thickness_m = 0.00002;
  const DampingCurve softer = f.at({0.254});
  EXPECT_EQ(soft.compression_n[0], softer.compression_n[0]);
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
    p.calibration.stack_lift_offset_pa = 3e5;
    ShockSetup shock = testing::shock_for(p);
    shock.bypass_tubes = {BypassTube{true, 1e-5, 0.0, 1.0}};
    const StackSetup stack = testing::starting_stack(p);
    flow::Model model(shock, p, stack.gas_pressure_pa, 0.5);
    model.set_bleed(stack.bleed_area_m2);
    model.set_shims(true, stack.compression.shims, 2e-5);
    model.set_shims(false, {}, 0.0);
    for (bool comp : {true, false}) {
      double last = model.capacity(comp, 0.0);
      EXPECT_EQ(last, 0.0);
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
