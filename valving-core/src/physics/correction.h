#pragma once
// Correction analysis: a measured curve against its target, zone by zone.
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "curve.h"
#include "json/schema.h"

namespace valving {

// Zones in analysis order; low zones reach up to the knee, high zones start
// above the low-speed maximum, so the speeds between belong to both.
enum class CorrectionZone : unsigned char { LowSpeedComp, HighSpeedComp, LowSpeedRebound, HighSpeedRebound };

// Measured against target: softer by more than 5 %, within 5 %, harder by more.
enum class CorrectionDirection : unsigned char { Under, OnTarget, Over };

struct ZoneFinding {
  CorrectionZone zone = CorrectionZone::LowSpeedComp;
  double mean_delta_n = 0.0;   // mean of measured minus target force over the zone, N
  double mean_relative = 0.0;  // mean_delta_n / mean target force; 0 for a mean within 1e-6 N of 0
  CorrectionDirection direction = CorrectionDirection::OnTarget;
  std::string recommendation;  // the advice shown to the user
};

struct CorrectionAdvice {
  std::vector<ZoneFinding> findings;  // one per zone that has points, in zone order
  bool on_target = true;              // every finding is OnTarget (also with none)
};

// Pairs both curves' force lists with the grid by index; the zone bounds
// are the target's.
CorrectionAdvice analyze(const DampingCurve& measured, const DampingCurve& target,
                         const VelocityGrid& grid);

namespace json {
template <>
struct Enum<CorrectionZone> {
  static constexpr std::array<std::string_view, 4> names = {"LowSpeedComp", "HighSpeedComp",
                                                            "LowSpeedRebound", "HighSpeedRebound"};
};

template <>
struct Enum<CorrectionDirection> {
  static constexpr std::array<std::string_view, 3> names = {"Under", "OnTarget", "Over"};
};

template <>
struct Record<ZoneFinding> {
  static constexpr std::string_view name = "ZoneFinding";
  static constexpr auto fields() {
    return std::tuple{field("zone", &ZoneFinding::zone),
                      field("mean_delta_n", &ZoneFinding::mean_delta_n),
                      field("mean_relative", &ZoneFinding::mean_relative),
                      field("direction", &ZoneFinding::direction),
                      field("recommendation", &ZoneFinding::recommendation)};
  }
};

template <>
struct Record<CorrectionAdvice> {
  static constexpr std::string_view name = "CorrectionAdvice";
  static constexpr auto fields() {
    return std::tuple{field("findings", &CorrectionAdvice::findings),
                      field("on_target", &CorrectionAdvice::on_target)};
  }
};
}  // namespace json

}  // namespace valving
