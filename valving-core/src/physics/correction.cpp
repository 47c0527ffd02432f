/*
 * Compares a measured damping curve with its target in four speed zones and turns each zone's
 * average difference into a direction and a line of advice. analyze walks the fixed zone table in
 * order and pairs the grid with both force lists by index, up to the shortest of the three. For
 * each zone it averages measured minus target, and the target itself, over the points in that
 * zone's speed range. It then classifies the ratio of those averages against a ±5 % band.
 * recommendation and percent build the text for each finding.
 */
#include "physics/correction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace valving {

namespace {

// A relative difference beyond ±0.05 counts as Under or Over; exactly ±0.05 still counts as
// OnTarget.
constexpr double kDirectionThreshold = 0.05;
// When the zone's mean target is no larger than this in magnitude, rel is forced to 0 rather than
// divided by a near-zero mean.
constexpr double kLeastMeanTarget = 1e-6;

struct ZoneSpec {
  CorrectionZone zone;
  const char* abbreviation;
  const char* side;
  bool compression;
  bool low;
};

// The table's order fixes the order of the findings. Low zones take speeds up to their bound
// inclusive, and high zones take speeds strictly above theirs.
constexpr ZoneSpec kZones[] = {
    {CorrectionZone::LowSpeedComp, "LSC", "compression", true, true},
    {CorrectionZone::HighSpeedComp, "HSC", "compression", true, false},
    {CorrectionZone::LowSpeedRebound, "LSR", "rebound", false, true},
    {CorrectionZone::HighSpeedRebound, "HSR", "rebound", false, false},
};

// |rel| in percent, rounded half away from zero, saturating at the largest int64.
std::int64_t percent(double rel) {
  // Example: rel -0.123 gives 12.3, which rounds to 12.
  const double p = std::round(std::fabs(rel) * 100.0);
  if (std::isnan(p)) return 0;
  // 2^63 is the first double beyond int64's range, so the cast below cannot overflow; an infinite
  // rel also lands here.
  if (!(p < 9223372036854775808.0)) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(p);
}

std::string recommendation(const ZoneSpec& z, CorrectionDirection direction, double rel) {
  const std::string abbr = z.abbreviation;
  const std::string side = z.side;
  if (direction == CorrectionDirection::OnTarget) return abbr + " " + side + ": on target";
  // The head reads, for example, "HSC compression 12% " before the direction-specific advice.
  const std::string head = abbr + " " + side + " " + std::to_string(percent(rel)) + "% ";
  const bool under = direction == CorrectionDirection::Under;
  if (z.low) {
    return under ? head + "under target \u2192 close the " + side +
                       " bleed (or add a thin ~0.15mm low-speed face shim)"
                 : head + "over target \u2192 open the " + side +
                       " bleed (or remove a thin low-speed shim)";
  }
  return under ? head + "under target \u2192 stiffen the " + side +
                     " stack: add a ~0.20mm face shim, raise face count, or step up an OD"
               : head + "over target (harsh) \u2192 soften the " + side +
                     " stack: drop a face shim, go thinner, or split the stack (add a crossover gap)";
}

}  // namespace

CorrectionAdvice analyze(const DampingCurve& measured, const DampingCurve& target,
                         const VelocityGrid& grid) {
  CorrectionAdvice advice;
  const ZoneBoundaries& b = target.zones;
  for (const ZoneSpec& z : kZones) {
    const std::vector<double>& meas = z.compression ? measured.compression_n : measured.rebound_n;
    const std::vector<double>& want = z.compression ? target.compression_n : target.rebound_n;
    // The low zones end at the knee and the high zones start above the low-speed maximum, taken
    // from the target's zones on each side.
    const double bound = z.low ? (z.compression ? b.knee_mps : b.reb_knee_mps)
                               : (z.compression ? b.low_speed_max_mps : b.reb_low_speed_max_mps);
    // Stopping at the shortest list keeps every index below in range for the grid and both force
    // lists.
    const std::size_t n_max = std::min({grid.points_mps.size(), meas.size(), want.size()});
    double sum_delta = 0.0;
    double sum_target = 0.0;
    std::size_t members = 0;
    for (std::size_t i = 0; i < n_max; ++i) {
      const double v = grid.points_mps[i];
      if (!(z.low ? v <= bound : v > bound)) continue;
      sum_delta = sum_delta + (meas[i] - want[i]);
      sum_target = sum_target + want[i];
      ++members;
    }
    // A zone with no grid points in its range produces no finding at all.
    if (members == 0) continue;
    const double n = static_cast<double>(members);
    const double mean_delta = sum_delta / n;
    const double mean_target = sum_target / n;
    // Example: a mean delta of -30 N on a mean target of 200 N gives rel -0.15, below -0.05, so
    // the finding is Under.
    const double rel = std::fabs(mean_target) > kLeastMeanTarget ? mean_delta / mean_target : 0.0;
    CorrectionDirection direction = CorrectionDirection::OnTarget;
    if (rel < -kDirectionThreshold) {
      direction = CorrectionDirection::Under;
    } else if (rel > kDirectionThreshold) {
      direction = CorrectionDirection::Over;
    }
    advice.findings.push_back(
        ZoneFinding{z.zone, mean_delta, rel, direction, recommendation(z, direction, rel)});
  }
  // all_of over an empty list is true, so a curve with no findings counts as on target.
  advice.on_target = std::all_of(advice.findings.begin(), advice.findings.end(), [](const ZoneFinding& f) {
    return f.direction == CorrectionDirection::OnTarget;
  });
  return advice;
}

}  // namespace valving
