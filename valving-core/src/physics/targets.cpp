/*
 * Derives per-corner damping targets. from_use_case blends four terrain rows by the terrain
 * weights into a frequency band and two damping ratios, then raises the ratios by driving style.
 * corner_target combines that config with the shock's motion ratio and spring rate and the
 * corner's sprung mass. From these it gets wheel rate, natural frequency and critical damping, a
 * linear shaft force target on the given grid, and the static sag and ride height. spring_rate
 * collapses single, dual and triple springs into one series rate.
 */
#include "physics/targets.h"

#include <cmath>
#include <limits>
#include <variant>

#include "bounds.h"
#include "units.h"

namespace valving {

namespace {

// One terrain's natural-frequency band in Hz and its compression and rebound damping ratios.
struct TerrainRow {
  double band_low_hz;
  double band_high_hz;
  double zeta_comp;
  double zeta_rebound;
};

// Rock crawl, technical trail, whoops, high-speed desert: the order of the weights.
constexpr TerrainRow kTerrain[4] = {
    {0.9, 1.3, 0.35, 0.5},
    {1.0, 1.4, 0.32, 0.47},
    {1.2, 1.6, 0.28, 0.45},
    {1.3, 1.8, 0.25, 0.42},
};

constexpr double kOneOverTwoPi = 0.15915494309189535;
// Floor on the motion ratio so that k / r^2 never divides by zero.
constexpr double kLeastMotionRatio = 0.001;

// Springs in series; zero, negative and infinite rates give way to the next.
double spring_rate(const SpringConfig& spring) {
  if (const auto* single = std::get_if<SpringConfig::Single>(&spring.value)) {
    return single->rate_n_per_m;
  }
  if (const auto* dual = std::get_if<SpringConfig::DualRate>(&spring.value)) {
    // A non-positive rate counts as absent; otherwise the two springs add in series, e.g. 35000
    // and 70000 N/m give 23333 N/m.
    if (dual->soft_n_per_m <= 0.0) return dual->stiff_n_per_m;
    if (dual->stiff_n_per_m <= 0.0) return dual->soft_n_per_m;
    return 1.0 / (1.0 / dual->soft_n_per_m + 1.0 / dual->stiff_n_per_m);
  }
  const auto& triple = std::get<SpringConfig::Triple>(spring.value);
  // Starting from +inf makes the first rate the initial k; an empty list returns +inf, and later
  // non-positive rates are skipped.
  double k = std::numeric_limits<double>::infinity();
  for (double rate : triple.rates_n_per_m) {
    // A NaN k is not a positive finite rate either: the next rate replaces it.
    const bool k_usable = k > 0.0 && std::isfinite(k);
    if (!k_usable) {
      k = rate;
    } else if (rate > 0.0) {
      k = 1.0 / (1.0 / rate + 1.0 / k);
    }
  }
  return k;
}

}  // namespace

TargetConfig TargetConfig::from_use_case(const UseCase& use_case) {
  // Blends the four rows by the weights: four weights of 0.25 give a band low of (0.9 + 1.0 + 1.2
  // + 1.3) / 4 = 1.1 Hz.
  const std::array<double, 4> w = use_case.terrain.normalized_weights();
  double low = 0.0, high = 0.0, comp = 0.0, reb = 0.0;
  for (int i = 0; i < 4; ++i) {
    low = low + w[i] * kTerrain[i].band_low_hz;
    high = high + w[i] * kTerrain[i].band_high_hz;
    comp = comp + w[i] * kTerrain[i].zeta_comp;
    reb = reb + w[i] * kTerrain[i].zeta_rebound;
  }
  const double style = clamp_keep_nan(use_case.driving_style, 0.0, 1.0);
  // A style from 0 to 1 raises both ratios by up to 40%; style 0.4 gives a factor of 1.16.
  const double a = 1.0 + 0.4 * style;
  TargetConfig config;
  config.freq_band_hz = {low, high};
  config.zeta_comp = comp * a;
  config.zeta_rebound = reb * a;
  return config;
}

CornerTarget corner_target(const ShockSetup& shock, const TargetConfig& config,
                           const VelocityGrid& grid, double total_kg, double unsprung_kg) {
  const double r = floor_at(effective_motion_ratio(shock.motion_ratio), kLeastMotionRatio);
  const double m = floor_at(total_kg - unsprung_kg, 0.0);
  const double k = spring_rate(shock.spring);
  const double wheel_rate = k / (r * r);
  const double freq =
      (wheel_rate <= 0.0 || m <= 0.0) ? 0.0 : std::sqrt(wheel_rate / m) * kOneOverTwoPi;

  SpringFit fit = SpringFit::Ok;
  // A zero frequency, meaning no usable spring or mass, is reported Ok rather than TooSoft.
  if (freq == 0.0) {
    fit = SpringFit::Ok;
  } else if (freq < config.freq_band_hz[0]) {
    fit = SpringFit::TooSoft;
  } else if (freq > config.freq_band_hz[1]) {
    fit = SpringFit::TooStiff;
  }

  // Critical damping is 2 sqrt(m k): 400 kg and 10000 N/m give 4000 N s/m at the wheel.
  const double critical = 2.0 * std::sqrt(floor_at(m * wheel_rate, 0.0));
  CornerTarget t;
  t.sprung_kg = m;
  t.wheel_rate_n_per_m = wheel_rate;
  t.natural_freq_hz = freq;
  t.critical_damping_wheel = critical;
  // Wheel damping times r^2 gives the shaft coefficient, using the same ratio that divided the
  // spring rate.
  t.shaft_damping_comp = ((critical * config.zeta_comp) * r) * r;
  t.shaft_damping_rebound = ((critical * config.zeta_rebound) * r) * r;
  t.spring_fit = fit;

  t.target_curve.grid = grid;
  const std::size_t n = grid.points_mps.size();
  t.target_curve.compression_n.resize(n);
  t.target_curve.rebound_n.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Linear target: force is velocity times the shaft coefficient at each grid point.
    t.target_curve.compression_n[i] = grid.points_mps[i] * t.shaft_damping_comp;
    t.target_curve.rebound_n[i] = grid.points_mps[i] * t.shaft_damping_rebound;
  }
  t.target_curve.zones = ZoneBoundaries::default_zones();

  t.preload_force_n = units::kStandardGravity * m;
  // The shock carries r times the sprung weight; a non-positive spring rate gives zero sag instead
  // of dividing by it.
  t.static_shock_sag_m = k > 0.0 ? (r * t.preload_force_n) / k : 0.0;
  t.ride_height_m = floor_at(shock.stroke_m - t.static_shock_sag_m, 0.0);
  return t;
}

}  // namespace valving
