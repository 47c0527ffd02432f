#pragma once
// The inverse search: a buildable stack that comes closest to a target curve.
#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "curve.h"
#include "domain/piston.h"
#include "domain/shock.h"
#include "domain/stack.h"
#include "json/schema.h"

namespace valving {

// The options of one search; built by for_bore.
struct InverseConfig {
  std::vector<double> face_ods_m;     // face-shim outer diameters, m, ascending, merged within 1e-6
  std::vector<double> thicknesses_m;  // face-shim thicknesses, m, in search order
  double shim_id_m = 0.0;             // inner diameter of every shim built, m
  double gas_pressure_pa = 0.0;       // gas pressure of every stack built, Pa
  double crossover_gap_m = 0.0;       // crossover gap of every stack built, m
  std::uint32_t max_face_count = 0;   // most face shims in one set

  // The catalogue for a bore (m): the distinct shim outer diameters of the
  // bore, six thicknesses, a 0.5 in hole, up to six face shims, no gap.
  static InverseConfig for_bore(double bore_m, double gas_pressure_pa);
};

// One side at one grid speed, where the suggestion fits worst.
struct WorstRegion {
  double velocity_mps = 0.0;   // grid speed, m/s
  bool is_compression = true;  // false: the rebound side
  double delta_n = 0.0;        // predicted minus target force, N
  double relative = 0.0;       // delta_n / target force; 0 for a target within 1e-6 N of 0
};

struct SuggestedStack {
  StackSetup stack;                       // id "suggested"
  DampingCurve predicted;                 // prediction of stack at mid-stroke
  double rms_n = 0.0;                     // RMS difference to the target over both sides, N
  std::vector<WorstRegion> worst_regions; // at most 4, worst first
};

// RMS error of one side (true: compression) of a stack whose two sides both
// hold `shims`, against the target over the points both lists hold.
double side_rms(const ShockSetup& shock, const Piston& piston, const std::vector<Shim>& shims,
                const DampingCurve& target, const VelocityGrid& grid, bool compression,
                double bleed_area_m2, double gas_pressure_pa, double crossover_gap_m);

// The face set (n equal face shims and one clamp shim) of the catalogue that
// fits the side best at this bleed, and its error; ties go to the earliest.
std::pair<std::vector<Shim>, double> best_face_for_side(const ShockSetup& shock,
                                                        const Piston& piston,
                                                        const InverseConfig& config,
                                                        const DampingCurve& target,
                                                        const VelocityGrid& grid,
                                                        double bleed_area_m2, bool compression);

// The (at most) four side-and-speed points where predicted departs most from
// target, largest |delta_n| first; ties keep grid order, compression first,
// and a NaN delta (from a NaN target force) goes after all others.
std::vector<WorstRegion> worst_regions(const DampingCurve& predicted, const DampingCurve& target,
                                       const VelocityGrid& grid);

// Compression shims first, then the bleed, then the rebound shims at that bleed.
SuggestedStack suggest_stack(const ShockSetup& shock, const Piston& piston,
                             const DampingCurve& target, const InverseConfig& config,
                             const VelocityGrid& grid);

namespace json {
template <>
struct Record<WorstRegion> {
  static constexpr std::string_view name = "WorstRegion";
  static constexpr auto fields() {
    return std::tuple{field("velocity_mps", &WorstRegion::velocity_mps),
                      field("is_compression", &WorstRegion::is_compression),
                      field("delta_n", &WorstRegion::delta_n),
                      field("relative", &WorstRegion::relative)};
  }
};

template <>
struct Record<SuggestedStack> {
  static constexpr std::string_view name = "SuggestedStack";
  static constexpr auto fields() {
    return std::tuple{field("stack", &SuggestedStack::stack),
                      field("predicted", &SuggestedStack::predicted),
                      field("rms_n", &SuggestedStack::rms_n),
                      field("worst_regions", &SuggestedStack::worst_regions)};
  }
};
}  // namespace json

}  // namespace valving
