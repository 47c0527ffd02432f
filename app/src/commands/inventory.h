#pragma once
// The shim inventory: sizes on hand, kept as columns (no json column).
#include <string>
#include <tuple>
#include <vector>

#include "commands/cmd_error.h"
#include "json/schema.h"
#include "lib/app_state.h"

namespace vorrel {

struct InventoryRow {
  std::string id;             // row key; a version-4 UUID for seeded rows
  std::string brand;          // "generic" for seeded rows
  double od_mm = 0.0;         // outer diameter, mm
  double id_mm = 0.0;         // inner diameter, mm
  double thickness_mm = 0.0;  // thickness, mm
  bool verified = false;      // checked by the user; false for seeded rows
};

// By outer diameter, then thickness.
Outcome<std::vector<InventoryRow>> list_inventory(AppState& state);
Status save_inventory_row(AppState& state, const InventoryRow& row);

}  // namespace vorrel

template <>
struct valving::json::Record<vorrel::InventoryRow> {
  static constexpr std::string_view name = "InventoryRow";
  static constexpr auto fields() {
    using R = vorrel::InventoryRow;
    return std::tuple{field("id", &R::id),       field("brand", &R::brand),
                      field("od_mm", &R::od_mm), field("id_mm", &R::id_mm),
                      field("thickness_mm", &R::thickness_mm), field("verified", &R::verified)};
  }
};
