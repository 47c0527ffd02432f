#pragma once
// Pistons and the calibration of their flow model.
#include <cstdint>
#include <string>

#include "domain/shock.h"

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
