/*
 * Turns a use case's terrain weights into shares summing to 1, then into an eight-point
 * shaft-speed grid whose upper four points scale with a speed blended from those shares and
 * divided by the motion ratio.
 */
#include "domain/usecase.h"

#include <cmath>

#include "bounds.h"

namespace valving {

std::array<double, 4> TerrainMix::normalized_weights() const {
  const double rock = floor_at(rock_crawl, 0.0);
  const double tech = floor_at(technical_trail, 0.0);
  const double whoop = floor_at(whoops, 0.0);
  const double desert = floor_at(high_speed_desert, 0.0);
  const double sum = ((rock + tech) + whoop) + desert;
  // The negated comparison also takes the fallback when the sum is NaN.
  if (!(sum > 0.0)) return {0.25, 0.25, 0.25, 0.25};
  return {rock / sum, tech / sum, whoop / sum, desert / sum};
}

UseCase UseCase::default_use_case() {
  return UseCase{TerrainMix{1.0, 1.0, 1.0, 1.0}, 0.4, Tire{0.9398, 82.7, 124.1}};
}

VelocityGrid UseCase::velocity_grid(double motion_ratio) const {
  const auto w = terrain.normalized_weights();
  const double r = floor_at(motion_ratio, 0.001);
  // Equal shares of 0.25 and a ratio of 0.5 give (1.5 + 4.5 + 11.25 + 15) / 0.5 = 64.5 in/s.
  double v = (6.0 * w[0] + 18.0 * w[1] + 45.0 * w[2] + 60.0 * w[3]) / r;
  v = floor_at(v, 12.0);
  const double points_ips[8] = {1.0,
                                2.0,
                                3.0,
                                5.0,
                                floor_at(0.4 * v, 6.0),
                                floor_at(0.6 * v, 6.0),
                                floor_at(0.8 * v, 6.0),
                                floor_at(v, 6.0)};
  VelocityGrid grid;
  grid.points_mps.reserve(8);
  // 0.0254 turns inches per second into metres per second.
  for (double p : points_ips) grid.points_mps.push_back(p * 0.0254);
  return grid;
}

}  // namespace valving
