#pragma once
// Shock setups, with their spring and motion-ratio inputs.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

struct SpringConfig {
  struct Single {
    double rate_n_per_m = 0.0;  // spring rate, N/m
  };
  struct DualRate {
    double soft_n_per_m = 0.0;        // rate of the soft spring, N/m
    double stiff_n_per_m = 0.0;       // rate of the stiff spring, N/m
    double crossover_travel_m = 0.0;  // travel at the crossover, m (carried only)
  };
  struct Triple {
    std::vector<double> rates_n_per_m;       // spring rates in order, N/m
    std::vector<double> crossover_travel_m;  // crossover travels, m (carried only)
  };
  std::variant<Single, DualRate, Triple> value;
};

struct MotionRatioInput {
  struct Direct {
    double ratio = 1.0;  // wheel travel per unit of shock travel
  };
  struct Angle {
    double wheel_to_shock_geom = 1.0;  // geometric wheel-to-shock ratio
    double mount_angle_deg = 0.0;      // mount angle, degrees
  };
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
