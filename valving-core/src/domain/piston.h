#pragma once
// Pistons and the calibration of their flow model.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "domain/shock.h"
#include "json/schema.h"

namespace valving {

enum class CalibrationState : std::uint8_t { theoretical, partially_calibrated, calibrated };

// Correction factors of the flow model; identity() runs it uncorrected.
struct CalibrationParams {
  double area_scale = 1.0;             // multiplies port_area_total_m2
  double bleed_coeff_scale = 1.0;      // multiplies the bleed discharge coefficient
  double discharge_coeff_scale = 1.0;  // multiplies the stack discharge coefficient
  double stack_lift_offset_pa = 0.0;   // pressure the stack must exceed to lift, Pa

  static CalibrationParams identity() { return {}; }
};

struct Piston {
  std::string id;                     // key of the stored piston row
  Brand brand = Brand::Fox;
  std::string name;                   // shown to the user
  double bore_m = 0.0;                // bore the piston is made for, m
  double shaft_m = 0.0;               // shaft the piston is made for, m
  std::uint32_t port_count = 0;       // number of flow ports
  double port_area_total_m2 = 0.0;    // total port flow area, m^2
  double bleed_area_min_m2 = 0.0;     // smallest bleed area, m^2
  double bleed_area_max_m2 = 0.0;     // largest bleed area, m^2
  double seat_radius_m = 0.0;         // radius of the seat circle, m
  CalibrationState calibration_state = CalibrationState::theoretical;
  CalibrationParams calibration;
  std::uint64_t backing_runs = 0;     // dyno runs behind the calibration
};

}  // namespace valving

namespace valving::json {

template <>
struct Enum<CalibrationState> {
  static constexpr std::array<std::string_view, 3> names = {"theoretical", "partially_calibrated",
                                                            "calibrated"};
};

template <>
struct Record<CalibrationParams> {
  static constexpr std::string_view name = "CalibrationParams";
  static constexpr auto fields() {
    return std::tuple{field("area_scale", &CalibrationParams::area_scale),
                      field("bleed_coeff_scale", &CalibrationParams::bleed_coeff_scale),
                      field("discharge_coeff_scale", &CalibrationParams::discharge_coeff_scale),
                      field("stack_lift_offset_pa", &CalibrationParams::stack_lift_offset_pa)};
  }
};

template <>
struct Record<Piston> {
  static constexpr std::string_view name = "Piston";
  static constexpr auto fields() {
    return std::tuple{field("id", &Piston::id),
                      field("brand", &Piston::brand),
                      field("name", &Piston::name),
                      field("bore_m", &Piston::bore_m),
                      field("shaft_m", &Piston::shaft_m),
                      field("port_count", &Piston::port_count),
                      field("port_area_total_m2", &Piston::port_area_total_m2),
                      field("bleed_area_min_m2", &Piston::bleed_area_min_m2),
                      field("bleed_area_max_m2", &Piston::bleed_area_max_m2),
                      field("seat_radius_m", &Piston::seat_radius_m),
                      field("calibration_state", &Piston::calibration_state),
                      field("calibration", &Piston::calibration),
                      field("backing_runs", &Piston::backing_runs)};
  }
};

}  // namespace valving::json
