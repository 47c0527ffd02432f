#pragma once
// Shim stacks: the valving of each side of a piston.
#include <cstdint>
#include <string>
#include <vector>

namespace valving {

// What a shim does in its stack. Declaration order is the JSON variant order.
enum class ShimRole : std::uint8_t { face, crossover, clamp, pivot, spacer };

struct Shim {
  double od_m = 0.0;         // outer diameter, m
  double id_m = 0.0;         // inner diameter, m
  double thickness_m = 0.0;  // thickness, m
  std::uint32_t count = 0;   // identical shims this entry stands for
  ShimRole role = ShimRole::face;
};

// The shims of one side, in stack order; may be empty.
struct ShimStack {
  std::vector<Shim> shims;
};

struct StackSetup {
  std::string id;               // key of the stored stack row
  ShimStack compression;        // shims closing the compression side
  ShimStack rebound;            // shims closing the rebound side
  double bleed_area_m2 = 0.0;   // bleed orifice area, m^2
  double gas_pressure_pa = 0.0; // reservoir gas pressure, Pa
  double crossover_gap_m = 0.0; // lift at which the clamp shims join in, m
};

}  // namespace valving
