#pragma once
// How a vehicle is driven: terrain mix, driving style, tire.
#include <array>
#include <string_view>
#include <tuple>

#include "curve.h"
#include "json/schema.h"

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

namespace valving::json {

template <>
struct Record<TerrainMix> {
  static constexpr std::string_view name = "TerrainMix";
  static constexpr auto fields() {
    return std::tuple{field("rock_crawl", &TerrainMix::rock_crawl),
                      field("technical_trail", &TerrainMix::technical_trail),
                      field("whoops", &TerrainMix::whoops),
                      field("high_speed_desert", &TerrainMix::high_speed_desert)};
  }
};

template <>
struct Record<Tire> {
  static constexpr std::string_view name = "Tire";
  static constexpr auto fields() {
    return std::tuple{field("diameter_m", &Tire::diameter_m),
                      field("pressure_kpa_min", &Tire::pressure_kpa_min),
                      field("pressure_kpa_max", &Tire::pressure_kpa_max)};
  }
};

template <>
struct Record<UseCase> {
  static constexpr std::string_view name = "UseCase";
  static constexpr auto fields() {
    return std::tuple{field("terrain", &UseCase::terrain),
                      field("driving_style", &UseCase::driving_style),
                      field("tire", &UseCase::tire)};
  }
};

}  // namespace valving::json
