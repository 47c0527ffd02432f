#pragma once
// Dyno runs: measured curves, the ground truth of the system.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "curve.h"
#include "domain/vehicle.h"

namespace valving {

enum class DynoSource : std::uint8_t { laba7_csv, image_trace };

// One recorded instant; nothing computes with samples.
struct DynoSample {
  double time_s = 0.0;        // s
  double position_m = 0.0;    // shaft position, m
  double velocity_mps = 0.0;  // shaft velocity, m/s
  double force_n = 0.0;       // damping force, N
};

struct DynoRun {
  std::string id;                      // key of the stored run row
  DynoSource source = DynoSource::laba7_csv;
  std::string vehicle_id;
  Corner corner = Corner::FrontLeft;
  std::string stack_id;
  std::string piston_id;
  double gas_pressure_pa = 0.0;        // Pa
  std::optional<double> temperature_c; // deg C, or none
  std::vector<DynoSample> samples;     // raw samples in recorded order
  DampingCurve curve;                  // measured curve on the run's own grid
};

}  // namespace valving
