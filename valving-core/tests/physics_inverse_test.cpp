/*
 * Checks the inverse search, which builds a shim catalogue from the bore and picks, for each side,
 * the face shim that best matches a target curve, then adds a clamp and a bleed from the piston's
 * range. The tests cover the catalogue values, a buildable and repeatable result whose reported
 * figures match a fresh prediction, empty or short targets, a fatal stop on an empty catalogue,
 * and how worst_regions ranks and writes the largest errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "json/json.h"
#include "physics/forward.h"
#include "physics/inverse.h"
#include "physics/targets.h"
#include "physics_fixtures.h"

namespace valving {
namespace {

TEST(InverseConfigTest, ForBore) {
  struct Case {
    double bore;
    std::vector<double> ods;
  } cases[] = {
      {0.0508, {0.04572, 0.047244, 0.04826, 0.04927599999999999, 0.050291999999999996}},
      {0.05867, {0.052803, 0.0545631, 0.055736499999999994, 0.0569099, 0.0580833}},
      {0.0, {0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bore);
    // Face ODs are 0.90, 0.93, 0.95, 0.97 and 0.99 of the bore as double products; a zero bore
    // collapses them to a single 0.0.
    const InverseConfig config = InverseConfig::for_bore(c.bore, 1.5e6);
    EXPECT_EQ(config.face_ods_m, c.ods);
    EXPECT_EQ(config.thicknesses_m,
              (std::vector<double>{0.0001524, 0.0002032, 0.000254, 0.0003048, 0.000381, 0.000508}));
    EXPECT_EQ(config.shim_id_m, 0.0127);
    EXPECT_EQ(config.gas_pressure_pa, 1.5e6);
    EXPECT_EQ(config.crossover_gap_m, 0.0);
    EXPECT_EQ(config.max_face_count, 6u);
  }
}

// A corner target for the high-flow piston on the use-case grid.
struct Search {
  Piston piston = testing::builtin_piston("fox-2.5-hf");
  ShockSetup shock = testing::shock_for(piston);
  VelocityGrid grid = UseCase::default_use_case().velocity_grid(1.5);
  DampingCurve target;
  // Catalogue for this piston's bore with 1.4e6 Pa gas, which the suggested stack carries through.
  InverseConfig config = InverseConfig::for_bore(shock.bore_m, 1.4e6);
  Search() {
    const TargetConfig tc = TargetConfig::from_use_case(UseCase::default_use_case());
    // The target is built on the same grid the search scores against.
    target = corner_target(shock, tc, grid, 500.0, 50.0).target_curve;
  }
  SuggestedStack run() const { return suggest_stack(shock, piston, target, config, grid); }
};

TEST(SuggestStackTest, BuildableAndDeterministic) {
  const Search s;
  const SuggestedStack a = s.run();
  EXPECT_EQ(a.stack.id, "suggested");
  EXPECT_EQ(a.stack.crossover_gap_m, 0.0);
  EXPECT_EQ(a.stack.gas_pressure_pa, 1.4e6);
  EXPECT_GE(a.stack.bleed_area_m2, s.piston.bleed_area_min_m2);
  EXPECT_LE(a.stack.bleed_area_m2, s.piston.bleed_area_max_m2);
  for (const ShimStack* side : {&a.stack.compression, &a.stack.rebound}) {
    ASSERT_EQ(side->shims.size(), 2u);
    const Shim& face = side->shims[0];
    const Shim& clamp = side->shims[1];
    EXPECT_EQ(face.role, ShimRole::face);
    EXPECT_GE(face.count, 1u);
    EXPECT_LE(face.count, 6u);
    EXPECT_EQ(clamp.role, ShimRole::clamp);
    EXPECT_EQ(clamp.count, 1u);
    // The clamp OD is 0.63 of the 0.05867 m bore, and its thickness is at least 0.0002 m.
    EXPECT_EQ(clamp.od_m, 0.0369621);
    EXPECT_EQ(clamp.thickness_m, face.thickness_m > 0.0002 ? face.thickness_m : 0.0002);
  }
  // The reported figures are those of the suggested stack itself.
  const DampingCurve again =
      predict_curve(PredictionInput{s.shock, s.piston, a.stack}, s.grid);
  EXPECT_EQ(a.predicted.compression_n, again.compression_n);
  EXPECT_EQ(a.predicted.rebound_n, again.rebound_n);
  // The reported RMS comes from the same prediction a caller would get again.
  EXPECT_EQ(a.rms_n, again.rms_error_vs(s.target));
  EXPECT_EQ(a.worst_regions.size(), 4u);

  // Equal JSON for two runs shows the search is deterministic.
  const SuggestedStack b = s.run();
  EXPECT_EQ(json::to_json(a), json::to_json(b));

  // Each side's face set is the best of the catalogue at its bleed.
  const auto [reb_set, reb_e] = best_face_for_side(s.shock, s.piston, s.config, s.target, s.grid,
                                                     a.stack.bleed_area_m2, false);
  EXPECT_EQ(json::to_json(reb_set[0]), json::to_json(a.stack.rebound.shims[0]));
  EXPECT_EQ(reb_e, side_rms(s.shock, s.piston, a.stack.rebound.shims, s.target, s.grid, false,
                             a.stack.bleed_area_m2, 1.4e6, 0.0));
}

TEST(SuggestStackTest, EmptyGridAndFixedBleed) {
  Search s;
  // With no grid every choice scores the same, so the first catalogue entries win: 0.9 of bore,
  // the thinnest shim and one face.
  s.grid = VelocityGrid{};
  s.target = DampingCurve{};
  const SuggestedStack a = s.run();
  const Shim& face = a.stack.compression.shims[0];
  EXPECT_EQ(face.od_m, 0.052803);
  EXPECT_EQ(face.thickness_m, 0.0001524);
  EXPECT_EQ(face.count, 1u);
  EXPECT_EQ(a.stack.rebound.shims[0].count, 1u);
  // The face is 0.0001524 m thick, so the clamp takes the 0.0002 m floor.
  EXPECT_EQ(a.stack.compression.shims[1].thickness_m, 0.0002);
  // With nothing to score, the bleed is the middle of the piston's range.
  EXPECT_EQ(a.stack.bleed_area_m2, (s.piston.bleed_area_min_m2 + s.piston.bleed_area_max_m2) * 0.5);
  EXPECT_TRUE(a.predicted.compression_n.empty());
  EXPECT_EQ(a.rms_n, 0.0);
  EXPECT_TRUE(a.worst_regions.empty());

  Search fixed;
  fixed.piston.bleed_area_min_m2 = 2e-6;
  fixed.piston.bleed_area_max_m2 = 2e-6;
  // A range of one value leaves the search no bleed to choose but 2e-6.
  EXPECT_EQ(fixed.run().stack.bleed_area_m2, 2e-6);
}

TEST(SuggestStackTest, ShortTargetListsAreNotReadPastTheirEnd) {
  Search s;
  // Only three rebound targets remain, so at most three regions can be built, all on rebound.
  s.target.rebound_n.resize(3);
  s.target.compression_n.clear();
  const SuggestedStack a = s.run();
  EXPECT_EQ(a.worst_regions.size(), 3u);
  for (const WorstRegion& r : a.worst_regions) EXPECT_FALSE(r.is_compression);
}

TEST(SuggestStackDeathTest, ConfigWithoutOptionsStops) {
  const Search s;
  InverseConfig empty = s.config;
  empty.thicknesses_m.clear();
  // An empty thickness list leaves no candidates, and the search stops with this message.
  EXPECT_DEATH(suggest_stack(s.shock, s.piston, s.target, empty, s.grid),
               "inverse config had no options");
}

TEST(WorstRegionsTest, OrderAndRelative) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const VelocityGrid grid{{0.1, 0.2, 0.3}};
  // Deltas are -5, 3 and NaN on compression and 5, about -2e-6 and about 7 on rebound, so the
  // ranking is 7, then the two 5s in compression-then-rebound order, then 3.
  const DampingCurve target{grid, {10.0, 0.0, nan}, {15.0, 2e-6, 1e-6}, ZoneBoundaries::default_zones()};
  const DampingCurve predicted{grid, {5.0, 3.0, 0.0}, {20.0, 0.0, 7.0}, ZoneBoundaries::default_zones()};
  const auto regions = worst_regions(predicted, target, grid);
  ASSERT_EQ(regions.size(), 4u);
  // |delta| 5 (comp, 0.1), 5 (reb, 0.1), 7 (reb, 0.3), 3 (comp, 0.2), 2e-6, NaN.
  EXPECT_EQ(regions[0].velocity_mps, 0.3);
  // A relative error is only computed when the target is above a small threshold; otherwise it is
  // 0.
  EXPECT_EQ(regions[0].relative, 0.0);  // target 1e-6 N is not above the threshold
  EXPECT_EQ(regions[1].velocity_mps, 0.1);
  EXPECT_TRUE(regions[1].is_compression);
  EXPECT_EQ(regions[1].delta_n, -5.0);
  EXPECT_EQ(regions[1].relative, -0.5);
  EXPECT_FALSE(regions[2].is_compression);
  EXPECT_EQ(regions[2].delta_n, 5.0);
  EXPECT_EQ(regions[3].delta_n, 3.0);
  // A zero target gives relative 0 as well.
  EXPECT_EQ(regions[3].relative, 0.0);

  const DampingCurve tiny{VelocityGrid{{0.1}}, {2e-6}, {0.0}, {}};
  const DampingCurve zero{VelocityGrid{{0.1}}, {0.0}, {0.0}, {}};
  const auto one = worst_regions(zero, tiny, VelocityGrid{{0.1}});
  ASSERT_EQ(one.size(), 2u);
  // A 2e-6 N target is above the threshold, so the -2e-6 N delta gives a relative error of -1.
  EXPECT_EQ(one[0].relative, -2e-6 / 2e-6);

  // A NaN delta is placed after every number.
  const auto with_nan = worst_regions(predicted, target, VelocityGrid{{0.1, 0.2, 0.3}});
  // With six candidates and four kept, the NaN region sorts last and is dropped.
  for (const WorstRegion& r : with_nan) EXPECT_FALSE(std::isnan(r.delta_n));
}

// Two regions per grid point, at most four kept; equal magnitudes keep grid
// order, compression before rebound.
TEST(WorstRegionsTest, CountsAndTies) {
  struct Case {
    std::vector<double> grid;
    std::size_t kept;
  } cases[] = {{{0.1}, 2}, {{0.1, 0.2}, 4}, {{0.1, 0.2, 0.3}, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid.size());
    const std::size_t n = c.grid.size();
    // Every region has magnitude 5, so the order shows that ties keep grid order, compression
    // first.
    const DampingCurve target{VelocityGrid{c.grid}, std::vector<double>(n, 10.0),
                              std::vector<double>(n, 10.0), ZoneBoundaries::default_zones()};
    // +5 N on compression and -5 N on rebound at every point.
    const DampingCurve predicted{VelocityGrid{c.grid}, std::vector<double>(n, 15.0),
                                 std::vector<double>(n, 5.0), ZoneBoundaries::default_zones()};
    const auto regions = worst_regions(predicted, target, VelocityGrid{c.grid});
    ASSERT_EQ(regions.size(), c.kept);
    for (std::size_t i = 0; i < regions.size(); ++i) {
      EXPECT_EQ(regions[i].velocity_mps, c.grid[i / 2]);
      EXPECT_EQ(regions[i].is_compression, i % 2 == 0);
      EXPECT_EQ(regions[i].delta_n, i % 2 == 0 ? 5.0 : -5.0);
      EXPECT_EQ(regions[i].relative, i % 2 == 0 ? 0.5 : -0.5);
    }
  }
}

TEST(WorstRegionsTest, WrittenForm) {
  SuggestedStack s;
  s.stack.id = "suggested";
  // An infinite RMS is written as null, and deltas keep a decimal point, as in -5.0.
  s.rms_n = std::numeric_limits<double>::infinity();
  s.worst_regions = {WorstRegion{0.0254, true, -5.0, 0.5}};
  const std::string text = json::to_json(s);
  EXPECT_EQ(text.substr(0, 20), R"({"stack":{"id":"sugg)");
  EXPECT_NE(text.find(R"(,"predicted":{"grid":)"), std::string::npos);
  EXPECT_NE(text.find(R"(,"rms_n":null,"worst_regions":[{"velocity_mps":0.0254,"is_compression":true,)"
                      R"("delta_n":-5.0,"relative":0.5}]})"),
            std::string::npos);
}

}  // namespace
}  // namespace valving
