#pragma once
// Dyno runs: measured curves, the ground truth of the system.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "curve.h"
#include "domain/vehicle.h"
#include "json/schema.h"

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

namespace valving::json {

template <>
struct Enum<DynoSource> {
  static constexpr std::array<std::string_view, 2> names = {"laba7_csv", "image_trace"};
};

template <>
struct Record<DynoSample> {
  static constexpr std::string_view name = "DynoSample";
  static constexpr auto fields() {
    return std::tuple{field("time_s", &DynoSample::time_s), field("position_m", &DynoSample::position_m),
                      field("velocity_mps", &DynoSample::velocity_mps), field("force_n", &DynoSample::force_n)};
  }
};

template <>
struct Record<DynoRun> {
  static constexpr std::string_view name = "DynoRun";
  static constexpr auto fields() {
    return std::tuple{field("id", &DynoRun::id),
                      field("source", &DynoRun::source),
                      field("vehicle_id", &DynoRun::vehicle_id),
                      field("corner", &DynoRun::corner),
                      field("stack_id", &DynoRun::stack_id),
                      field("piston_id", &DynoRun::piston_id),
                      field("gas_pressure_pa", &DynoRun::gas_pressure_pa),
                      field("temperature_c", &DynoRun::temperature_c),
                      field("samples", &DynoRun::samples),
                      field("curve", &DynoRun::curve)};
  }
};

}  // namespace valving::json
