/*
 * Checks analyze(), which compares a measured damping curve with a target over a velocity grid and
 * reports per-zone findings for LSC, HSC, LSR and HSR. Each finding carries the mean delta in
 * newtons, the mean relative error, an under, over or on-target direction and a recommendation
 * text, and the advice as a whole carries an on_target flag. The tests trace worked numbers
 * through the 5% band, the default zone membership, empty or short inputs and the JSON written
 * form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json.h"
#include "physics/correction.h"

namespace valving {
namespace {

// Builds a curve on the default zones so that only the force lists differ between measured and
// target.
DampingCurve curve(std::vector<double> grid, std::vector<double> comp, std::vector<double> reb) {
  return DampingCurve{VelocityGrid{std::move(grid)}, std::move(comp), std::move(reb),
                      ZoneBoundaries::default_zones()};
}

TEST(CorrectionTest, WorkedExampleUnderInCompression) {
  const std::vector<double> v{0.0762, 0.127};
  const DampingCurve target = curve(v, {100.0, 200.0}, {100.0, 200.0});
  const DampingCurve measured = curve(v, {87.5, 175.0}, {100.0, 200.0});
  // Both points (3 and 5 in/s) sit in LSC and in HSC, so those two zones see the same deltas,
  // -12.5 and -25 N, giving a mean of -18.75 N and a relative error of -0.125 that the text rounds
  // to 13%.
  const CorrectionAdvice a = analyze(measured, target, VelocityGrid{v});
  ASSERT_EQ(a.findings.size(), 4u);
  EXPECT_FALSE(a.on_target);
  const ZoneFinding& lsc = a.findings[0];
  EXPECT_EQ(lsc.zone, CorrectionZone::LowSpeedComp);
  EXPECT_EQ(lsc.direction, CorrectionDirection::Under);
  EXPECT_EQ(lsc.mean_delta_n, -18.75);
  EXPECT_EQ(lsc.mean_relative, -0.125);
  EXPECT_EQ(lsc.recommendation,
            "LSC compression 13% under target \u2192 close the compression bleed (or add a thin "
            "~0.15mm low-speed face shim)");
  EXPECT_EQ(a.findings[1].zone, CorrectionZone::HighSpeedComp);
  EXPECT_EQ(a.findings[1].recommendation,
            "HSC compression 13% under target \u2192 stiffen the compression stack: add a ~0.20mm "
            "face shim, raise face count, or step up an OD");
  // Rebound matches exactly, so each rebound zone gets the short on-target text instead of advice.
  EXPECT_EQ(a.findings[2].recommendation, "LSR rebound: on target");
  EXPECT_EQ(a.findings[3].recommendation, "HSR rebound: on target");
}

TEST(CorrectionTest, OverTexts) {
  const std::vector<double> v{0.0762, 0.127};
  const DampingCurve target = curve(v, {100.0, 100.0}, {100.0, 100.0});
  // Relative errors of +20% on compression and +30% on rebound select the over texts; HSR over
  // adds the "(harsh)" tag.
  const DampingCurve measured = curve(v, {120.0, 120.0}, {130.0, 130.0});
  const CorrectionAdvice a = analyze(measured, target, VelocityGrid{v});
  ASSERT_EQ(a.findings.size(), 4u);
  EXPECT_EQ(a.findings[0].recommendation,
            "LSC compression 20% over target \u2192 open the compression bleed (or remove a thin "
            "low-speed shim)");
  EXPECT_EQ(a.findings[3].recommendation,
            "HSR rebound 30% over target (harsh) \u2192 soften the rebound stack: drop a face shim, "
            "go thinner, or split the stack (add a crossover gap)");
}

TEST(CorrectionTest, ZoneMembersOnTheDefaultGrid) {
  const VelocityGrid grid = VelocityGrid::default_grid();
  const std::vector<double> ones(8, 100.0);
  const DampingCurve target = curve(grid.points_mps, ones, ones);
  // Mark each point with its own delta so the mean shows which points counted.
  std::vector<double> measured_n;
  // Point i is off by 2^i N, so each zone's mean is a sum of distinct powers of two that
  // identifies exactly which grid indices the zone counted.
  for (int i = 0; i < 8; ++i) measured_n.push_back(100.0 + (1 << i));
  const CorrectionAdvice a = analyze(curve(grid.points_mps, measured_n, measured_n), target, grid);
  ASSERT_EQ(a.findings.size(), 4u);
  // LSC 1,2,3,5 in/s; HSC 3..25; LSR 1..10; HSR 5..25.
  EXPECT_EQ(a.findings[0].mean_delta_n, (1 + 2 + 4 + 8) / 4.0);
  EXPECT_EQ(a.findings[1].mean_delta_n, (4 + 8 + 16 + 32 + 64 + 128) / 6.0);
  EXPECT_EQ(a.findings[2].mean_delta_n, (1 + 2 + 4 + 8 + 16) / 5.0);
  EXPECT_EQ(a.findings[3].mean_delta_n, (8 + 16 + 32 + 64 + 128) / 5.0);

  // Identical curves give zero deltas in all four zones and set on_target.
  const CorrectionAdvice same = analyze(target, target, grid);
  EXPECT_TRUE(same.on_target);
  const char* texts[] = {"LSC compression: on target", "HSC compression: on target",
                         "LSR rebound: on target", "HSR rebound: on target"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(same.findings[i].recommendation, texts[i]);
    EXPECT_EQ(same.findings[i].mean_delta_n, 0.0);
  }
}

TEST(CorrectionTest, ThresholdsAndEdges) {
  // One point at 1 in/s falls in LSC alone, so findings[0] is the LSC finding.
  const std::vector<double> v{0.0254};
  const DampingCurve target = curve(v, {100.0}, {100.0});
  struct Case {
    double measured;
    CorrectionDirection dir;
  } cases[] = {{105.0, CorrectionDirection::OnTarget},
               {95.0, CorrectionDirection::OnTarget},
               {105.01, CorrectionDirection::Over},
               {94.99, CorrectionDirection::Under}};
  // The 5% band is inclusive: 105 and 95 N stay on target, while 105.01 and 94.99 N cross it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.measured);
    EXPECT_EQ(analyze(curve(v, {c.measured}, {100.0}), target, VelocityGrid{v}).findings[0].direction,
              c.dir);
  }
  // A 5.01% error is printed rounded to a whole "5%".
  EXPECT_EQ(analyze(curve(v, {105.01}, {100.0}), target, VelocityGrid{v}).findings[0].recommendation
                .substr(0, 19),
            "LSC compression 5% ");

  // A zero target: on target whatever was measured.
  const DampingCurve zero = curve(v, {0.0}, {0.0});
  // With a zero target the relative error is taken as 0, so even 500 N measured counts as on
  // target.
  const CorrectionAdvice z = analyze(curve(v, {500.0}, {500.0}), zero, VelocityGrid{v});
  EXPECT_TRUE(z.on_target);
  EXPECT_EQ(z.findings[0].mean_relative, 0.0);

  // Empty grid; a short or empty measured rebound list.
  EXPECT_TRUE(analyze(target, target, VelocityGrid{}).findings.empty());
  // An empty grid gives no findings, and with nothing off target the advice reports on_target.
  EXPECT_TRUE(analyze(target, target, VelocityGrid{}).on_target);
  // The empty measured rebound list leaves both rebound zones without points, so they give no
  // finding and only LSC remains.
  const CorrectionAdvice no_reb = analyze(curve(v, {100.0}, {}), target, VelocityGrid{v});
  ASSERT_EQ(no_reb.findings.size(), 1u);
  EXPECT_EQ(no_reb.findings[0].zone, CorrectionZone::LowSpeedComp);

  // Low-speed maximum above the knee: speeds between belong to neither zone.
  DampingCurve odd = curve({0.15}, {100.0}, {100.0});
  // A knee below the low-speed maximum leaves 0.15 m/s outside both compression zones, so neither
  // zone may report.
  odd.zones.knee_mps = 0.1;
  odd.zones.low_speed_max_mps = 0.2;
  const CorrectionAdvice gap = analyze(odd, odd, VelocityGrid{{0.15}});
  for (const ZoneFinding& f : gap.findings) EXPECT_NE(f.zone, CorrectionZone::LowSpeedComp);
  for (const ZoneFinding& f : gap.findings) EXPECT_NE(f.zone, CorrectionZone::HighSpeedComp);
}

TEST(CorrectionTest, WrittenForm) {
  CorrectionAdvice a;
  a.findings.push_back(ZoneFinding{CorrectionZone::HighSpeedRebound, -1.5, -0.25,
                                   CorrectionDirection::Under, "x"});
  a.on_target = false;
  // The written form keeps field order and writes enums by name.
  EXPECT_EQ(json::to_json(a),
            R"({"findings":[{"zone":"HighSpeedRebound","mean_delta_n":-1.5,"mean_relative":-0.25,)"
            R"("direction":"Under","recommendation":"x"}],"on_target":false})");
}

}  // namespace
}  // namespace valving
