#pragma once
// Shim stacks: the valving of each side of a piston.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/schema.h"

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

namespace valving::json {

// Written to users' databases: names and keys never change.
template <>
struct Enum<ShimRole> {
  static constexpr std::array<std::string_view, 5> names = {"face", "crossover", "clamp", "pivot", "spacer"};
};

template <>
struct Record<Shim> {
  static constexpr std::string_view name = "Shim";
  static constexpr auto fields() {
    return std::tuple{field("od_m", &Shim::od_m), field("id_m", &Shim::id_m),
                      field("thickness_m", &Shim::thickness_m), field("count", &Shim::count),
                      field("role", &Shim::role)};
  }
};

template <>
struct Record<ShimStack> {
  static constexpr std::string_view name = "ShimStack";
  static constexpr auto fields() { return std::tuple{field("shims", &ShimStack::shims)}; }
};

template <>
struct Record<StackSetup> {
  static constexpr std::string_view name = "StackSetup";
  static constexpr auto fields() {
    return std::tuple{field("id", &StackSetup::id),
                      field("compression", &StackSetup::compression),
                      field("rebound", &StackSetup::rebound),
                      field("bleed_area_m2", &StackSetup::bleed_area_m2),
                      field("gas_pressure_pa", &StackSetup::gas_pressure_pa),
                      field("crossover_gap_m", &StackSetup::crossover_gap_m)};
  }
};

}  // namespace valving::json
