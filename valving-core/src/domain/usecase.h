#pragma once
// How a vehicle is driven: terrain mix, driving style, tire.
#include <array>

#include "curve.h"

namespace valving {

// Relative terrain weights; they need not sum to 1.
struct TerrainMix {
  double rock_crawl = 0.0;
  double technical_trail = 0.0;
  double whoops = 0.0;
  double high_speed_desert = 0.0;

  // Each weight floored at 0 (NaN counts as 0) and divided by their sum;
  // 0.25 each when the sum is not positive.
  std::array<double, 4> normalized_weights() const;
};

struct Tire {
  double diameter_m = 0.0;        // outer diameter, m
  double pressure_kpa_min = 0.0;  // lowest pressure run, kPa
  double pressure_kpa_max = 0.0;  // highest pressure run, kPa
};

struct UseCase {
  TerrainMix terrain;
  double driving_style = 0.0;  // 0 trail to 1 race; clamped only where used
  Tire tire;

  // What a vehicle gets when its JSON has no use case.
  static UseCase default_use_case();

  // Eight ascending shaft speeds for a shock with this effective motion ratio.
  VelocityGrid velocity_grid(double motion_ratio) const;
};

}  // namespace valving
