/*
 * Tests the domain helpers: the default velocity grid, RMS error between damping curves,
 * per-corner mass from axle splits and added loads, use-case velocity grids, effective motion
 * ratio and two name lookups. Most tests are tables of labelled cases run under SCOPED_TRACE.
 * Values are compared exactly wherever the result is expected to be bit-reproducible.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "curve.h"
#include "domain/shock.h"
#include "domain/usecase.h"
#include "domain/vehicle.h"

namespace valving {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(VelocityGridTest, DefaultGridIsTheInchProducts) {
  const VelocityGrid grid = VelocityGrid::default_grid();
  // The default grid is 1, 2, 3, 5, 10, 15, 20 and 25 in/s times 0.0254, compared exactly,
  // including the rounded product for 3 in/s.
  const double want[] = {0.0254, 0.0508, 0.07619999999999999, 0.127, 0.254, 0.381, 0.508, 0.635};
  ASSERT_EQ(grid.points_mps.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(grid.points_mps[i], want[i]) << i;
}

// Builds a grid of 1, 2, … inches per second in m/s; the force lists are stored as given, so their
// lengths may differ from the grid.
DampingCurve curve(std::size_t points, std::vector<double> comp, std::vector<double> reb) {
  DampingCurve c;
  for (std::size_t i = 0; i < points; ++i) c.grid.points_mps.push_back(0.0254 * static_cast<double>(i + 1));
  c.compression_n = std::move(comp);
  c.rebound_n = std::move(reb);
  return c;
}

TEST(RmsErrorTest, PairsPointsByIndexOverTheShorterGrid) {
  const auto a = curve(1, {10}, {0});
  const auto b = curve(1, {0}, {0});
  // One point: squared errors of 100 and 0 over two entries give sqrt(50).
  EXPECT_EQ(a.rms_error_vs(b), 7.0710678118654755);
  EXPECT_EQ(b.rms_error_vs(a), a.rms_error_vs(b));
  EXPECT_EQ(a.rms_error_vs(a), 0.0);

  // 8 against 5 points: only the first five count, divisor 10.
  const auto eight = curve(8, {1, 1, 1, 1, 1, 9, 9, 9}, {0, 0, 0, 0, 0, 9, 9, 9});
  const auto five = curve(5, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0});
  EXPECT_EQ(eight.rms_error_vs(five), std::sqrt(5.0 / 10.0));

  // Same forces on other speeds: equal.
  auto shifted = five;
  for (double& v : shifted.grid.points_mps) v *= 3.0;
  EXPECT_EQ(five.rms_error_vs(shifted), 0.0);

  // An empty grid gives zero whatever the forces.
  EXPECT_EQ(curve(0, {5}, {5}).rms_error_vs(a), 0.0);
}

TEST(RmsErrorTest, ForceListsShorterThanTheGridAreNotReadPastTheirEnd) {
  // Only index 0 is paired, as the shortest list has one entry: (100^2 + 50^2) / 2, and the 200 is
  // never read.
  const auto measured = curve(8, {100, 200}, {50});  // as a hand-edited run may hold
  const auto target = curve(8, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(measured.rms_error_vs(target), std::sqrt((100.0 * 100.0 + 50.0 * 50.0) / 2.0));
  // No forces at all gives 0 rather than a division by zero.
  EXPECT_EQ(curve(3, {}, {}).rms_error_vs(target), 0.0);
}

Vehicle axle_vehicle() {
  Vehicle v;
  // Axle masses are halved per corner and unsprung masses are not: 900 kg in front gives 450 kg
  // total and 75 kg unsprung per front corner.
  v.mass.value = MassEntry::AxleSplit{900, 1000, 75, 85};
  return v;
}

TEST(CornerMassTest, AxleSplitAndAddedLoads) {
  // position_fraction runs from 0 at the front to 1 at the rear and lateral_bias from -1 left to 1
  // right, both clamped. So 80 kg at 0.25 puts 60 kg in front, and a bias of 0.5 sends three
  // quarters of each axle share right: +15, +45, +5, +15. Unsprung masses never change.
  const struct {
    const char* label;
    std::vector<AddedLoadItem> loads;
    CornerMass want[4];
  } cases[] = {
      {"no load", {}, {{450, 75}, {450, 75}, {500, 85}, {500, 85}}},
      {"80 kg at 0.25, bias 0.5", {{"rack", 80, 0.25, 0.5}}, {{465, 75}, {495, 75}, {505, 85}, {515, 85}}},
      {"40 kg centred", {{"c", 40, 0.5, 0}}, {{460, 75}, {460, 75}, {510, 85}, {510, 85}}},
      {"clamped to rear right", {{"x", 100, 1.7, 4}}, {{450, 75}, {450, 75}, {500, 85}, {600, 85}}},
      {"clamped to front left", {{"x", 100, -0.3, -4}}, {{550, 75}, {450, 75}, {500, 85}, {500, 85}}},
      {"negative mass lowers", {{"x", -40, 0.5, 0}}, {{440, 75}, {440, 75}, {490, 85}, {490, 85}}},
      {"two items add in order", {{"a", 40, 0.5, 0}, {"b", 100, 1, 1}}, {{460, 75}, {460, 75}, {510, 85}, {610, 85}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Vehicle v = axle_vehicle();
    v.added_load = c.loads;
    for (int i = 0; i < 4; ++i) {
      const CornerMass m = v.corner_mass(static_cast<Corner>(i));
      EXPECT_EQ(m.total_kg, c.want[i].total_kg) << corner_name(static_cast<Corner>(i));
      EXPECT_EQ(m.unsprung_kg, c.want[i].unsprung_kg);
    }
  }
}

TEST(CornerMassTest, PerCornerIsNotHalvedAndNaNSpreadsToTotalsOnly) {
  Vehicle v;
  // Per-corner masses are used as given, rear-left being the third entry.
  v.mass.value = MassEntry::PerCorner{{{{400, 40}, {410, 41}, {500, 50}, {510, 51}}}};
  EXPECT_EQ(v.corner_mass(Corner::RearLeft).total_kg, 500);
  EXPECT_EQ(v.corner_mass(Corner::RearLeft).unsprung_kg, 50);
  v.added_load.push_back({"nan", 10, kNaN, 0});
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(std::isnan(v.corner_mass(static_cast<Corner>(i)).total_kg));
    EXPECT_FALSE(std::isnan(v.corner_mass(static_cast<Corner>(i)).unsprung_kg));
  }
}

TEST(UseCaseTest, VelocityGridUpperPoints) {
  // The lower four points are fixed at 1, 2, 3 and 5 in/s, and the upper four depend on terrain
  // and ratio. Scaled weights match equal weights and all-zero weights match the default mix. A
  // negative weight counts as 0, and a zero, NaN or negative ratio all give the same grid.
  const struct {
    const char* label;
    TerrainMix terrain;
    double ratio;
    double upper_ips[4];
  } cases[] = {
      {"default, ratio 1.5", {1, 1, 1, 1}, 1.5, {8.6, 12.9, 17.2, 21.5}},
      {"all zero", {0, 0, 0, 0}, 1, {12.9, 19.35, 25.8, 32.25}},
      {"negative weight counts as 0", {-1, 1, 0, 0}, 1, {7.2, 10.8, 14.4, 18}},
      {"rock, ratio 2: floors", {1, 0, 0, 0}, 2, {6, 7.2, 9.6, 12}},
      {"rock, ratio 0", {1, 0, 0, 0}, 0, {2400, 3600, 4800, 6000}},
      {"rock, ratio NaN", {1, 0, 0, 0}, kNaN, {2400, 3600, 4800, 6000}},
      {"rock, ratio negative", {1, 0, 0, 0}, -3, {2400, 3600, 4800, 6000}},
      {"desert", {0, 0, 0, 1}, 1, {24, 36, 48, 60}},
      {"weights scale away", {2, 2, 2, 2}, 1, {12.9, 19.35, 25.8, 32.25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UseCase u = UseCase::default_use_case();
    u.terrain = c.terrain;
    const VelocityGrid g = u.velocity_grid(c.ratio);
    ASSERT_EQ(g.points_mps.size(), 8u);
    EXPECT_EQ(g.points_mps[0], 0.0254);
    EXPECT_EQ(g.points_mps[3], 5.0 * 0.0254);
    // Upper points are compared within 1e-12 as computed values; the default case is then checked
    // to the bit.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(g.points_mps[4 + i], c.upper_ips[i] * 0.0254, 1e-12) << i;
    for (int i = 1; i < 8; ++i) EXPECT_LT(g.points_mps[i - 1], g.points_mps[i]);
  }
  // The stated example, to the bit.
  const VelocityGrid g = UseCase::default_use_case().velocity_grid(1.5);
  EXPECT_EQ(g.points_mps[7], 0.5461);
}

TEST(MotionRatioTest, EffectiveRatio) {
  // The results match the geometric ratio over cos(angle): 1.5 / cos 60° is 3 less one ulp, and at
  // 90° the double cosine is not exactly zero, so the ratio is huge but finite.
  EXPECT_EQ(effective_motion_ratio({MotionRatioInput::Direct{1.5}}), 1.5);
  EXPECT_EQ(effective_motion_ratio({MotionRatioInput::Angle{1.5, 0}}), 1.5);
  EXPECT_EQ(effective_motion_ratio({MotionRatioInput::Angle{1.5, 60}}), 2.9999999999999996);
  EXPECT_EQ(effective_motion_ratio({MotionRatioInput::Angle{1.5, 90}}), 2.4496859029793056e16);
  // The name lookups return each enumerator's own spelling.
  EXPECT_EQ(brand_name(Brand::King), "King");
  EXPECT_EQ(corner_name(Corner::RearLeft), "RearLeft");
}

}  // namespace
}  // namespace valving
