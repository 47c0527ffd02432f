#include "curve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace valving {

VelocityGrid VelocityGrid::default_grid() {
  static constexpr int kInchesPerSecond[] = {1, 2, 3, 5, 10, 15, 20, 25};
  VelocityGrid grid;
  grid.points_mps.reserve(std::size(kInchesPerSecond));
  for (int n : kInchesPerSecond) grid.points_mps.push_back(static_cast<double>(n) * 0.0254);
  return grid;
}

ZoneBoundaries ZoneBoundaries::default_zones() { return {0.0635, 0.2032, 0.1016, 0.254}; }

double DampingCurve::rms_error_vs(const DampingCurve& other) const {
  std::size_t n = std::min(grid.points_mps.size(), other.grid.points_mps.size());
  if (n == 0) return 0.0;
  // Curves read from JSON may hold fewer forces than grid points: compare
  // only what all four lists hold, never past the end of one.
  n = std::min({n, compression_n.size(), rebound_n.size(), other.compression_n.size(),
                other.rebound_n.size()});
  if (n == 0) return 0.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double dc = compression_n[i] - other.compression_n[i];
    const double dr = rebound_n[i] - other.rebound_n[i];
    sum = (dc * dc + dr * dr) + sum;
  }
  return std::sqrt(sum / static_cast<double>(2 * n));
}

}  // namespace valving
