#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "physics/optimize.h"

namespace valving {
namespace {

TEST(NelderMeadTest, ParabolaWalkTakesFortySixCalls) {
  int calls = 0;
  std::vector<double> seen;
  const auto f = [&](std::span<const double> x) {
    ++calls;
    seen.push_back(x[0]);
    return (x[0] - 3.0) * (x[0] - 3.0);
  };
  const double x0[] = {0.0};
  const double steps[] = {1.0};
  const auto [x, fx] = nelder_mead(f, x0, steps, 100);
  EXPECT_EQ(calls, 46);
  EXPECT_EQ(x, std::vector<double>{3.0});
  EXPECT_EQ(fx, 0.0);
  // Start 0, 1; reflection 2, expansion 3; reflection 5, contraction 2.
  const std::vector<double> first{0.0, 1.0, 2.0, 3.0, 5.0, 2.0};
  EXPECT_EQ(std::vector<double>(seen.begin(), seen.begin() + 6), first);
}

TEST(NelderMeadTest, StartCases) {
  using Vec = std::vector<double>;
  struct Case {
    const char* label;
    Vec x0, steps;
    std::vector<Vec> vertices;  // evaluated in slot order
    Vec expect_x;
  } cases[] = {
      // Values 2, 2, 5: the first among equal lowest wins.
      {"max_iter 0 returns the first lowest", {1.0, 1.0}, {-2.0, 1.0},
       {{1.0, 1.0}, {-1.0, 1.0}, {1.0, 2.0}}, {1.0, 1.0}},
      {"zero steps move by +0.05", {0.0, 0.0}, {0.0, -0.0},
       {{0.0, 0.0}, {0.05, 0.0}, {0.0, 0.05}}, {0.0, 0.05}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<Vec> seen;
    const auto f = [&](std::span<const double> x) {
      seen.emplace_back(x.begin(), x.end());
      return c.steps[0] == 0.0 ? -(x[0] + 2.0 * x[1]) : x[0] * x[0] + x[1] * x[1];
    };
    const auto [x, fx] = nelder_mead(f, c.x0, c.steps, 0);
    EXPECT_EQ(seen, c.vertices);
    EXPECT_EQ(x, c.expect_x);
  }
}

TEST(NelderMeadTest, ConstantObjectiveConvergesAtOnce) {
  int calls = 0;
  const auto f = [&](std::span<const double>) {
    ++calls;
    return 7.0;
  };
  const double x0[] = {1.0, 2.0, 3.0};
  const double steps[] = {0.1, 0.1, 0.1};
  const auto [x, fx] = nelder_mead(f, x0, steps, 50);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(x, (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_EQ(fx, 7.0);
}

TEST(NelderMeadTest, NonFiniteValuesRankAsInfinity) {
  // NaN left of 0: never taken as the smallest.
  const auto f = [](std::span<const double> x) {
    return x[0] < 0.0 ? std::numeric_limits<double>::quiet_NaN() : (x[0] - 1.0) * (x[0] - 1.0);
  };
  const double x0[] = {0.5};
  const double steps[] = {-1.0};
  const auto [x, fx] = nelder_mead(f, x0, steps, 200);
  EXPECT_TRUE(std::isfinite(fx));
  EXPECT_NEAR(x[0], 1.0, 1e-5);

  // Everything infinite: x0 comes back with +inf after max_iter iterations.
  int calls = 0;
  const auto inf = [&](std::span<const double>) {
    ++calls;
    return -std::numeric_limits<double>::infinity();
  };
  const auto [y, fy] = nelder_mead(inf, x0, steps, 5);
  EXPECT_EQ(y, std::vector<double>{0.5});
  EXPECT_EQ(fy, std::numeric_limits<double>::infinity());
  EXPECT_EQ(calls, 2 + 5 * 3);  // every iteration ends in a shrink
}

// Equality with the tolerance counts as converged: no iteration runs.
TEST(NelderMeadTest, ExactToleranceCountsAsConverged) {
  int calls = 0;
  const auto f = [&](std::span<const double> x) {
    ++calls;
    return x[0] == 0.0 ? 0.0 : 1e-12;  // |f_worst - f_best| == (|0| + 1) * 1e-12
  };
  const double x0[] = {0.0};
  const double steps[] = {1.0};
  const auto [x, fx] = nelder_mead(f, x0, steps, 10);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(x, std::vector<double>{0.0});
  EXPECT_EQ(fx, 0.0);
}

// Among equal largest values the highest-numbered slot is the worst, so the
// first reflection mirrors slot 2 through the centroid of slots 0 and 1.
TEST(NelderMeadTest, TiesMakeTheHighestSlotWorst) {
  std::vector<std::vector<double>> seen;
  const auto f = [&](std::span<const double> x) {
    seen.emplace_back(x.begin(), x.end());
    return (x[0] == 0.0 && x[1] == 0.0) ? 0.0 : 5.0;
  };
  const double x0[] = {0.0, 0.0};
  const double steps[] = {1.0, 1.0};
  (void)nelder_mead(f, x0, steps, 1);
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[3], (std::vector<double>{1.0, -1.0}));
}

TEST(NelderMeadDeathTest, StepsMustMatchDimension) {
  const auto f = [](std::span<const double>) { return 0.0; };
  const double x0[] = {0.0, 0.0};
  const double steps[] = {1.0};
  EXPECT_DEATH(nelder_mead(f, x0, steps, 10), "steps must match x0 dimension");
}

}  // namespace
}  // namespace valving
