#pragma once
// Shock setups, with their spring and motion-ratio inputs.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "json/schema.h"

namespace valving {

enum class Brand : std::uint8_t { Fox, King };

enum class ShockType : std::uint8_t { Coilover, SmoothBody, InternalBypass, ExternalBypass, AirBump };

// "Fox" or "King": the variant name, as written into the pistons table.
std::string_view brand_name(Brand brand);

struct BypassTube {
  bool on_compression = true;       // true: a compression-side flow path; false: rebound
  double area_m2 = 0.0;             // flow area, m^2
  double open_from_fraction = 0.0;  // stroke position where the open window begins
  double open_to_fraction = 0.0;    // stroke position where it ends (both ends open)
};

// The alternatives live outside their enumerations so that their default
// member initialisers are usable while the enclosing struct is declared.
struct SpringSingle {
  double rate_n_per_m = 0.0;  // spring rate, N/m
};
struct SpringDualRate {
  double soft_n_per_m = 0.0;        // rate of the soft spring, N/m
  double stiff_n_per_m = 0.0;       // rate of the stiff spring, N/m
  double crossover_travel_m = 0.0;  // travel at the crossover, m (carried only)
};
struct SpringTriple {
  std::vector<double> rates_n_per_m;       // spring rates in order, N/m
  std::vector<double> crossover_travel_m;  // crossover travels, m (carried only)
};

struct SpringConfig {
  using Single = SpringSingle;
  using DualRate = SpringDualRate;
  using Triple = SpringTriple;
  std::variant<Single, DualRate, Triple> value;
};

struct MotionRatioDirect {
  double ratio = 1.0;  // wheel travel per unit of shock travel
};
struct MotionRatioAngle {
  double wheel_to_shock_geom = 1.0;  // geometric wheel-to-shock ratio
  double mount_angle_deg = 0.0;      // mount angle, degrees
};

struct MotionRatioInput {
  using Direct = MotionRatioDirect;
  using Angle = MotionRatioAngle;
  std::variant<Direct, Angle> value;
};

// The Direct ratio, or geom / cos(angle * pi/180) in that operation order.
// No floor: every user applies its own.
double effective_motion_ratio(const MotionRatioInput& input);

struct ShockSetup {
  Brand brand = Brand::Fox;
  std::string series;                 // model series, free text
  ShockType shock_type = ShockType::Coilover;
  double bore_m = 0.0;                // bore diameter, m
  double shaft_m = 0.0;               // shaft diameter, m
  double stroke_m = 0.0;              // stroke length, m
  std::string piston_id;              // id of the fitted piston, unchecked
  MotionRatioInput motion_ratio;
  SpringConfig spring;
  std::uint8_t shocks_per_corner = 1; // shocks on the corner, carried only
  std::vector<BypassTube> bypass_tubes;
};

}  // namespace valving

namespace valving::json {

template <>
struct Enum<Brand> {
  static constexpr std::array<std::string_view, 2> names = {"Fox", "King"};
};

template <>
struct Enum<ShockType> {
  static constexpr std::array<std::string_view, 5> names = {"Coilover", "SmoothBody", "InternalBypass",
                                                            "ExternalBypass", "AirBump"};
};

template <>
struct Record<BypassTube> {
  static constexpr std::string_view name = "BypassTube";
  static constexpr auto fields() {
    return std::tuple{field("on_compression", &BypassTube::on_compression),
                      field("area_m2", &BypassTube::area_m2),
                      field("open_from_fraction", &BypassTube::open_from_fraction),
                      field("open_to_fraction", &BypassTube::open_to_fraction)};
  }
};

template <>
struct Record<SpringConfig::Single> {
  static constexpr std::string_view name = "Single";
  static constexpr auto fields() { return std::tuple{field("rate_n_per_m", &SpringConfig::Single::rate_n_per_m)}; }
};

template <>
struct Record<SpringConfig::DualRate> {
  static constexpr std::string_view name = "DualRate";
  static constexpr auto fields() {
    return std::tuple{field("soft_n_per_m", &SpringConfig::DualRate::soft_n_per_m),
                      field("stiff_n_per_m", &SpringConfig::DualRate::stiff_n_per_m),
                      field("crossover_travel_m", &SpringConfig::DualRate::crossover_travel_m)};
  }
};

template <>
struct Record<SpringConfig::Triple> {
  static constexpr std::string_view name = "Triple";
  static constexpr auto fields() {
    return std::tuple{field("rates_n_per_m", &SpringConfig::Triple::rates_n_per_m),
                      field("crossover_travel_m", &SpringConfig::Triple::crossover_travel_m)};
  }
};

template <>
struct Variants<SpringConfig> {
  static constexpr std::string_view name = "SpringConfig";
  static constexpr auto alternatives() {
    return std::tuple{struct_variant<SpringConfig::Single>("Single"),
                      struct_variant<SpringConfig::DualRate>("DualRate"),
                      struct_variant<SpringConfig::Triple>("Triple")};
  }
};

template <>
struct Record<MotionRatioInput::Angle> {
  static constexpr std::string_view name = "Angle";
  static constexpr auto fields() {
    return std::tuple{field("wheel_to_shock_geom", &MotionRatioInput::Angle::wheel_to_shock_geom),
                      field("mount_angle_deg", &MotionRatioInput::Angle::mount_angle_deg)};
  }
};

template <>
struct Variants<MotionRatioInput> {
  static constexpr std::string_view name = "MotionRatioInput";
  static constexpr auto alternatives() {
    return std::tuple{newtype_variant("Direct", &MotionRatioInput::Direct::ratio),
                      struct_variant<MotionRatioInput::Angle>("Angle")};
  }
};

template <>
struct Record<ShockSetup> {
  static constexpr std::string_view name = "ShockSetup";
  static constexpr auto fields() {
    return std::tuple{field("brand", &ShockSetup::brand),
                      field("series", &ShockSetup::series),
                      field("shock_type", &ShockSetup::shock_type),
                      field("bore_m", &ShockSetup::bore_m),
                      field("shaft_m", &ShockSetup::shaft_m),
                      field("stroke_m", &ShockSetup::stroke_m),
                      field("piston_id", &ShockSetup::piston_id),
                      field("motion_ratio", &ShockSetup::motion_ratio),
                      field("spring", &ShockSetup::spring),
                      field("shocks_per_corner", &ShockSetup::shocks_per_corner),
                      field("bypass_tubes", &ShockSetup::bypass_tubes)};
  }
};

}  // namespace valving::json
