/*
 * Turns malformed piston and curve records into the first error message found, or nullopt. Each
 * command's check runs check_piston, then its curve checks in a fixed order, and returns at the
 * first failure. The curve checks compare both force lists against either the curve's own grid or
 * a given grid, through check_lists.
 */
#include "physics/validate.h"

#include <cmath>

namespace valving {

namespace {

// Produces, e.g., "measured curve has 2 compression and 1 rebound forces for 8 grid points".
std::string lists_message(std::string_view what, std::size_t comp, std::size_t reb,
                          std::size_t points) {
  return std::string(what) + " has " + std::to_string(comp) + " compression and " +
         std::to_string(reb) + " rebound forces for " + std::to_string(points) + " grid points";
}

std::optional<std::string> check_lists(const DampingCurve& curve, std::size_t points,
                                       std::string_view what) {
  // Only a shortfall fails: lists longer than the grid pass, and an empty grid always passes.
  if (curve.compression_n.size() >= points && curve.rebound_n.size() >= points) return std::nullopt;
  return lists_message(what, curve.compression_n.size(), curve.rebound_n.size(), points);
}

}  // namespace

std::optional<std::string> check_piston(const Piston& piston) {
  const double lo = piston.bleed_area_min_m2;
  const double hi = piston.bleed_area_max_m2;
  // A NaN bound would slip through the ordering test below, since every comparison with NaN is
  // false.
  if (std::isnan(lo) || std::isnan(hi)) {
    return "piston " + piston.id + " has no valid bleed range: its bounds must be numbers";
  }
  // Equal bounds pass, giving a fixed bleed area.
  if (lo > hi) {
    return "piston " + piston.id +
           " has an inverted bleed range: bleed_area_min_m2 is above bleed_area_max_m2";
  }
  return std::nullopt;
}

std::optional<std::string> check_curve(const DampingCurve& curve, std::string_view what) {
  return check_lists(curve, curve.grid.points_mps.size(), what);
}

std::optional<std::string> check_curve_on_grid(const DampingCurve& curve, const VelocityGrid& grid,
                                               std::string_view what) {
  return check_lists(curve, grid.points_mps.size(), what);
}

std::optional<std::string> check_prediction(const Piston& piston) { return check_piston(piston); }

std::optional<std::string> check_suggestion(const Piston& piston, const DampingCurve& target,
                                            const VelocityGrid& grid) {
  // Piston errors are reported ahead of any curve error.
  if (auto e = check_piston(piston)) return e;
  return check_curve_on_grid(target, grid, "target curve");
}

std::optional<std::string> check_calibration(const Piston& piston,
                                             std::span<const CalibrationRun> runs) {
  if (auto e = check_piston(piston)) return e;
  // An empty run list would otherwise pass the loop below untouched.
  if (runs.empty()) return std::string("calibration needs at least one run");
  for (const CalibrationRun& run : runs) {
    // The first short run stops the scan; the message does not say which run it was.
    if (auto e = check_curve(run.measured, "measured curve")) return e;
  }
  return std::nullopt;
}

std::optional<std::string> check_analysis(const DampingCurve& measured, const DampingCurve& target,
                                          const VelocityGrid& grid) {
  if (auto e = check_curve_on_grid(measured, grid, "measured curve")) return e;
  return check_curve_on_grid(target, grid, "target curve");
}

}  // namespace valving
