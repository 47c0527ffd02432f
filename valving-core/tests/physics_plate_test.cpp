/*
 * Tests shim stiffness and the reduction of a shim stack to face and total stiffness. shim()
 * builds a Shim from outer diameter, inner diameter, thickness, count and role. The tests expect
 * stiffness to scale with count and the diameter ratio to be clamped. reduce_stack should combine
 * shims by role into face and total stiffness and pass the gap through. kSingle is the value for
 * one reference shim, so stack expectations are written as multiples of it or as infinity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics/plate.h"

namespace valving {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Tests compare against it with exact equality, so any change to the formula that moves the last
// bit breaks them.
constexpr double kSingle = 89277109205.1399;  // od 24 mm, id 12 mm, 0.2 mm, one shim

Shim shim(double od, double id, double t, std::uint32_t count, ShimRole role) {
  return Shim{od, id, t, count, role};
}

TEST(ShimStiffnessTest, OneShimHasTheStatedStiffness) {
  EXPECT_EQ(shim_stiffness(shim(0.024, 0.012, 0.0002, 1, ShimRole::face)), kSingle);
  EXPECT_EQ(shim_stiffness(shim(0.024, 0.012, 0.0002, 2, ShimRole::face)), 2.0 * kSingle);
  // For a single shim, count 0 gives zero stiffness, not infinity.
  EXPECT_EQ(shim_stiffness(shim(0.024, 0.012, 0.0002, 0, ShimRole::face)), 0.0);
}

TEST(ShimStiffnessTest, DiameterRatioIsClamped) {
  // id 0 acts as ratio 0.05, id 0.99 od as 0.95.
  EXPECT_EQ(shim_stiffness(shim(0.024, 0.0, 0.0002, 1, ShimRole::face)),
            shim_stiffness(shim(0.024, 0.024 * 0.05, 0.0002, 1, ShimRole::face)));
  // 0.99 lies above the clamp, so it must match 0.95; in the same way, an inner diameter of 0 maps
  // to a ratio of 0.05.
  EXPECT_EQ(shim_stiffness(shim(0.024, 0.024 * 0.99, 0.0002, 1, ShimRole::face)),
            shim_stiffness(shim(0.024, 0.024 * 0.95, 0.0002, 1, ShimRole::face)));
}

TEST(ReduceStackTest, Cases) {
  const Shim face = shim(0.024, 0.012, 0.0002, 1, ShimRole::face);
  const Shim cross = shim(0.024, 0.012, 0.0002, 1, ShimRole::crossover);
  const Shim clamp = shim(0.024, 0.012, 0.0002, 1, ShimRole::clamp);
  // Outer diameter equal to inner diameter leaves no annulus; the table expects infinity when such
  // a shim is a face or clamp shim.
  const Shim rigid = shim(0.02, 0.02, 0.0002, 0, ShimRole::face);
  const Shim no_od = shim(0.0, 0.0, 0.0002, 1, ShimRole::crossover);
  const Shim rigid_clamp = shim(0.02, 0.02, 0.0002, 1, ShimRole::clamp);
  const Shim pivot = shim(0.024, 0.012, 0.0002, 1, ShimRole::pivot);
  const Shim spacer = shim(0.024, 0.012, 0.0002, 1, ShimRole::spacer);
  // Alone in a stack, this shim is expected to give infinity, even though shim_stiffness gives 0.0
  // for it.
  const Shim none = shim(0.024, 0.012, 0.0002, 0, ShimRole::face);
  struct Case {
    const char* label;
    std::vector<Shim> shims;
    double gap;
    double face, total, gap_out;
  } cases[] = {
      {"one face", {face}, 0.001, kSingle, kSingle, 0.001},
      {"face and crossover add", {face, cross}, 0.0, kSingle + kSingle, kSingle + kSingle, 0.0},
      {"clamp only changes total", {face, clamp}, 0.0, kSingle, kSingle + kSingle, 0.0},
      {"pivot and spacer add nothing", {face, pivot, spacer}, 0.0, kSingle, kSingle, 0.0},
      {"empty", {}, -0.002, kInf, kInf, 0.0},
      {"count 0 only", {none}, 0.0, kInf, kInf, 0.0},
      {"od equals id on face, even count 0", {face, rigid}, 0.0, kInf, kInf, 0.0},
      {"od 0 on crossover", {face, no_od}, 0.0, kInf, kInf, 0.0},
      {"rigid clamp", {face, rigid_clamp}, 0.0, kSingle, kInf, 0.0},
      {"no face, only clamp", {clamp}, 0.0, kInf, kInf, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The gap comes back unchanged for a positive input, but the empty case expects a negative gap
    // to come out as 0.0.
    const StackStiffness k = reduce_stack(ShimStack{c.shims}, c.gap);
    EXPECT_EQ(k.face_pa_per_m, c.face);
    EXPECT_EQ(k.total_pa_per_m, c.total);
    EXPECT_EQ(k.crossover_gap_m, c.gap_out);
  }
}

}  // namespace
}  // namespace valving
