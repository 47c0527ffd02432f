#pragma once
// Vehicles, their corners and corner masses.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "domain/usecase.h"

namespace valving {

// The order is an index: it orders every per-corner array.
enum class Corner : std::uint8_t { FrontLeft, FrontRight, RearLeft, RearRight };

// The variant name, equal to the corner's JSON string.
std::string_view corner_name(Corner corner);

struct CornerMass {
  double total_kg = 0.0;     // whole mass on the corner, kg
  double unsprung_kg = 0.0;  // its unsprung part, kg
};

struct MassEntry {
  struct PerCorner {
    std::array<CornerMass, 4> corners;  // in Corner order
  };
  struct AxleSplit {
    double front_axle_kg = 0.0;      // both front corners together, kg
    double rear_axle_kg = 0.0;       // both rear corners together, kg
    double front_unsprung_kg = 0.0;  // unsprung mass of each front corner, kg
    double rear_unsprung_kg = 0.0;   // unsprung mass of each rear corner, kg
  };
  std::variant<PerCorner, AxleSplit> value;
};

struct AddedLoadItem {
  std::string name;                // label only
  double mass_kg = 0.0;            // kg
  double position_fraction = 0.0;  // 0 front axle .. 1 rear axle
  double lateral_bias = 0.0;       // -1 left .. +1 right
};

struct Vehicle {
  std::string id;                  // key of the stored vehicle row
  std::string make;
  std::string model;
  std::optional<std::uint32_t> year;
  std::string notes;
  double wheelbase_m = 0.0;        // m
  double track_front_m = 0.0;      // m
  double track_rear_m = 0.0;       // m
  MassEntry mass;
  std::vector<AddedLoadItem> added_load;
  UseCase use_case = UseCase::default_use_case();

  // Total and unsprung mass at one corner, extra loads counted as sprung.
  CornerMass corner_mass(Corner corner) const;
};

}  // namespace valving
