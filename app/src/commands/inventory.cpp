/*
 * Lists and saves rows of the shim inventory table, whose sizes are stored as separate columns
 * rather than as JSON. Listing steps a prepared SELECT one row at a time and maps each row through
 * map_inventory_row; any column read error aborts the whole list.
 */
#include "commands/inventory.h"

#include <mutex>

#include "db/statement.h"

namespace vorrel {

namespace {

// Column indices follow the SELECT in list_inventory: 0 id, 1 brand, 2 to 4 the sizes in mm, 5
// verified. Changing one side means changing the other.
Outcome<InventoryRow> map_inventory_row(const db::Statement& st) {
  InventoryRow row;
  auto id = st.text(0);
  if (!id) return id.error();
  row.id = std::string(id.value());
  auto brand = st.text(1);
  if (!brand) return brand.error();
  row.brand = std::string(brand.value());
  // The pointers let one loop read columns 2, 3 and 4 into od, id and thickness, in that order.
  double* sizes[] = {&row.od_mm, &row.id_mm, &row.thickness_mm};
  for (int i = 0; i < 3; ++i) {
    auto v = st.real(2 + i);
    if (!v) return v.error();
    *sizes[i] = v.value();
  }
  auto verified = st.integer(5);
  if (!verified) return verified.error();
  // Any non-zero integer reads as verified.
  row.verified = verified.value() != 0;
  return row;
}

}  // namespace

Outcome<std::vector<InventoryRow>> list_inventory(AppState& state) {
  std::lock_guard guard(state.lock);
  auto stmt = db::Statement::prepare(
      state.conn->get(),
      "SELECT id, brand, od_mm, id_mm, thickness_mm, verified FROM shim_inventory ORDER BY od_mm, thickness_mm");
  if (!stmt) return stmt.error();
  std::vector<InventoryRow> rows;
  for (;;) {
    auto step = stmt.value().step();
    if (!step) return step.error();
    if (step.value() == db::Statement::Step::done) return rows;
    auto row = map_inventory_row(stmt.value());
    if (!row) return row.error();
    rows.push_back(std::move(row).value());
  }
}

// verified is written as 1 or 0 to match the read in map_inventory_row; a row with an existing id
// is replaced.
Status save_inventory_row(AppState& state, const InventoryRow& row) {
  std::lock_guard guard(state.lock);
  return db::execute(state.conn->get(),
                     "INSERT OR REPLACE INTO shim_inventory (id, brand, od_mm, id_mm, thickness_mm, "
                     "verified) VALUES (?1,?2,?3,?4,?5,?6)",
                     {row.id, row.brand, row.od_mm, row.id_mm, row.thickness_mm, std::int64_t{row.verified ? 1 : 0}});
}

}  // namespace vorrel
