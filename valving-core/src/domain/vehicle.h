#pragma once
// Vehicles, their corners and corner masses.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "domain/usecase.h"
#include "json/schema.h"

namespace valving {

// The order is an index: it orders every per-corner array.
enum class Corner : std::uint8_t { FrontLeft, FrontRight, RearLeft, RearRight };

// The variant name, equal to the corner's JSON string.
std::string_view corner_name(Corner corner);

struct CornerMass {
  double total_kg = 0.0;     // whole mass on the corner, kg
  double unsprung_kg = 0.0;  // its unsprung part, kg
};

struct MassPerCorner {
  std::array<CornerMass, 4> corners;  // in Corner order
};
struct MassAxleSplit {
  double front_axle_kg = 0.0;      // both front corners together, kg
  double rear_axle_kg = 0.0;       // both rear corners together, kg
  double front_unsprung_kg = 0.0;  // unsprung mass of each front corner, kg
  double rear_unsprung_kg = 0.0;   // unsprung mass of each rear corner, kg
};

struct MassEntry {
  using PerCorner = MassPerCorner;
  using AxleSplit = MassAxleSplit;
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

namespace valving::json {

template <>
struct Enum<Corner> {
  static constexpr std::array<std::string_view, 4> names = {"FrontLeft", "FrontRight", "RearLeft",
                                                            "RearRight"};
};

template <>
struct Record<CornerMass> {
  static constexpr std::string_view name = "CornerMass";
  static constexpr auto fields() {
    return std::tuple{field("total_kg", &CornerMass::total_kg), field("unsprung_kg", &CornerMass::unsprung_kg)};
  }
};

template <>
struct Record<MassEntry::AxleSplit> {
  static constexpr std::string_view name = "AxleSplit";
  static constexpr auto fields() {
    return std::tuple{field("front_axle_kg", &MassEntry::AxleSplit::front_axle_kg),
                      field("rear_axle_kg", &MassEntry::AxleSplit::rear_axle_kg),
                      field("front_unsprung_kg", &MassEntry::AxleSplit::front_unsprung_kg),
                      field("rear_unsprung_kg", &MassEntry::AxleSplit::rear_unsprung_kg)};
  }
};

template <>
struct Variants<MassEntry> {
  static constexpr std::string_view name = "MassEntry";
  static constexpr auto alternatives() {
    return std::tuple{newtype_variant("PerCorner", &MassEntry::PerCorner::corners),
                      struct_variant<MassEntry::AxleSplit>("AxleSplit")};
  }
};

template <>
struct Record<AddedLoadItem> {
  static constexpr std::string_view name = "AddedLoadItem";
  static constexpr auto fields() {
    return std::tuple{field("name", &AddedLoadItem::name), field("mass_kg", &AddedLoadItem::mass_kg),
                      field("position_fraction", &AddedLoadItem::position_fraction),
                      field("lateral_bias", &AddedLoadItem::lateral_bias)};
  }
};

template <>
struct Record<Vehicle> {
  static constexpr std::string_view name = "Vehicle";
  static constexpr auto fields() {
    return std::tuple{field("id", &Vehicle::id),
                      field("make", &Vehicle::make),
                      field("model", &Vehicle::model),
                      field("year", &Vehicle::year),
                      field("notes", &Vehicle::notes),
                      field("wheelbase_m", &Vehicle::wheelbase_m),
                      field("track_front_m", &Vehicle::track_front_m),
                      field("track_rear_m", &Vehicle::track_rear_m),
                      field("mass", &Vehicle::mass),
                      field("added_load", &Vehicle::added_load),
                      defaulted("use_case", &Vehicle::use_case)};
  }
};

}  // namespace valving::json
