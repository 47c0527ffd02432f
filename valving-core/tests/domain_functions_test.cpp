#include <gtest/gtest.h>

#include "curve.h"

namespace valving {
namespace {

TEST(VelocityGridTest, DefaultGridThirdPointIsTheProduct) {
  const VelocityGrid grid = VelocityGrid::default_grid();
  ASSERT_EQ(grid.points_mps.size(), 8u);
  EXPECT_EQ(grid.points_mps[2], 0.07619999999999999);
}

}  // namespace
}  // namespace valving
