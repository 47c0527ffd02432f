#pragma once
// Damping curves: the forces of one shock over a grid of shaft speeds.
#include <string_view>
#include <tuple>
#include <vector>

#include "json/schema.h"

namespace valving {

// The shaft speeds at which a curve is given.
struct VelocityGrid {
  std::vector<double> points_mps;  // shaft speeds, m/s; every grid the core builds is ascending

  // 1, 2, 3, 5, 10, 15, 20, 25 in/s, each the product n * 0.0254.
  static VelocityGrid default_grid();
};

// Speeds that split a curve into low- and high-speed zones, per stroke.
struct ZoneBoundaries {
  double low_speed_max_mps = 0.0;      // compression: top of the low-speed zone, m/s
  double knee_mps = 0.0;               // compression: knee speed, m/s
  double reb_low_speed_max_mps = 0.0;  // rebound: top of the low-speed zone, m/s
  double reb_knee_mps = 0.0;           // rebound: knee speed, m/s

  // 2.5, 8, 4 and 10 in/s: the zones every curve builder of the core writes.
  static ZoneBoundaries default_zones();
};

// Damping forces over a grid; entry i of each force list belongs to grid point i.
struct DampingCurve {
  VelocityGrid grid;
  std::vector<double> compression_n;  // compression force, N
  std::vector<double> rebound_n;      // rebound force as a magnitude, N
  ZoneBoundaries zones;

  // RMS force difference over the points both curves hold, N. Points are
  // paired by index; a force list shorter than its grid shortens the
  // comparison rather than being read past its end.
  double rms_error_vs(const DampingCurve& other) const;
};

}  // namespace valving

namespace valving::json {

template <>
struct Record<VelocityGrid> {
  static constexpr std::string_view name = "VelocityGrid";
  static constexpr auto fields() { return std::tuple{field("points_mps", &VelocityGrid::points_mps)}; }
};

template <>
struct Record<ZoneBoundaries> {
  static constexpr std::string_view name = "ZoneBoundaries";
  static constexpr auto fields() {
    return std::tuple{field("low_speed_max_mps", &ZoneBoundaries::low_speed_max_mps),
                      field("knee_mps", &ZoneBoundaries::knee_mps),
                      field("reb_low_speed_max_mps", &ZoneBoundaries::reb_low_speed_max_mps),
                      field("reb_knee_mps", &ZoneBoundaries::reb_knee_mps)};
  }
};

template <>
struct Record<DampingCurve> {
  static constexpr std::string_view name = "DampingCurve";
  static constexpr auto fields() {
    return std::tuple{field("grid", &DampingCurve::grid),
                      field("compression_n", &DampingCurve::compression_n),
                      field("rebound_n", &DampingCurve::rebound_n),
                      field("zones", &DampingCurve::zones)};
  }
};

}  // namespace valving::json
