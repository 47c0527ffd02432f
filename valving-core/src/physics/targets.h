#pragma once
// Corner targets: the damping a vehicle corner's shock should have.
#include <array>
#include <string_view>
#include <tuple>

#include "curve.h"
#include "domain/shock.h"
#include "domain/usecase.h"
#include "json/schema.h"

namespace valving {

// Damping ratios and natural-frequency band wanted for a corner.
struct TargetConfig {
  double zeta_comp = 0.0;                    // compression damping ratio, fraction of critical
  double zeta_rebound = 0.0;                 // rebound damping ratio
  std::array<double, 2> freq_band_hz{};      // [low, high] natural-frequency band, Hz

  // Terrain-weighted ratios and band, the ratios raised by the driving style.
  static TargetConfig from_use_case(const UseCase& use_case);
};

// Natural frequency against the configured band.
enum class SpringFit : unsigned char { Ok, TooSoft, TooStiff };

struct CornerTarget {
  double sprung_kg = 0.0;               // sprung mass on the corner, kg
  double wheel_rate_n_per_m = 0.0;      // spring rate felt at the wheel, N/m
  double natural_freq_hz = 0.0;         // Hz
  double critical_damping_wheel = 0.0;  // N s/m at the wheel
  double shaft_damping_comp = 0.0;      // N s/m wanted at the shaft, compression
  double shaft_damping_rebound = 0.0;   // N s/m wanted at the shaft, rebound
  SpringFit spring_fit = SpringFit::Ok;
  double preload_force_n = 0.0;         // static weight of the sprung mass, N
  double static_shock_sag_m = 0.0;      // shock compression under that weight, m
  double ride_height_m = 0.0;           // stroke left at static load, m
  DampingCurve target_curve;            // linear target over the grid
};

// The target of one shock for the corner's total and unsprung masses (kg).
// Reads only the shock's motion ratio, spring and stroke.
CornerTarget corner_target(const ShockSetup& shock, const TargetConfig& config,
                           const VelocityGrid& grid, double total_kg, double unsprung_kg);

namespace json {
template <>
struct Record<TargetConfig> {
  static constexpr std::string_view name = "TargetConfig";
  static constexpr auto fields() {
    return std::tuple{field("zeta_comp", &TargetConfig::zeta_comp),
                      field("zeta_rebound", &TargetConfig::zeta_rebound),
                      field("freq_band_hz", &TargetConfig::freq_band_hz)};
  }
};

template <>
struct Enum<SpringFit> {
  static constexpr std::array<std::string_view, 3> names = {"Ok", "TooSoft", "TooStiff"};
};

template <>
struct Record<CornerTarget> {
  static constexpr std::string_view name = "CornerTarget";
  static constexpr auto fields() {
    return std::tuple{field("sprung_kg", &CornerTarget::sprung_kg),
                      field("wheel_rate_n_per_m", &CornerTarget::wheel_rate_n_per_m),
                      field("natural_freq_hz", &CornerTarget::natural_freq_hz),
                      field("critical_damping_wheel", &CornerTarget::critical_damping_wheel),
                      field("shaft_damping_comp", &CornerTarget::shaft_damping_comp),
                      field("shaft_damping_rebound", &CornerTarget::shaft_damping_rebound),
                      field("spring_fit", &CornerTarget::spring_fit),
                      field("preload_force_n", &CornerTarget::preload_force_n),
                      field("static_shock_sag_m", &CornerTarget::static_shock_sag_m),
                      field("ride_height_m", &CornerTarget::ride_height_m),
                      field("target_curve", &CornerTarget::target_curve)};
  }
};
}  // namespace json

}  // namespace valving
