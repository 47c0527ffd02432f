/*
 * Stores, lists and loads pistons; each row holds the full JSON plus brand, name, calibration
 * state and backing-run count as columns. save_piston_row and insert_piston_row share write_piston
 * and differ only in their SQL, a replace against a plain insert. The functions that take a
 * connection expect the caller to hold the state's lock; list_pistons and save_piston take it
 * themselves.
 */
#include "commands/pistons.h"

#include <mutex>

#include "db/rows.h"
#include "db/statement.h"

namespace vorrel {

using valving::Piston;

namespace {

std::string_view state_name(valving::CalibrationState s) {
  // Indexes the enum's name table by the value's underlying number, so the table's order must
  // match the order in which the enum is declared.
  return valving::json::Enum<valving::CalibrationState>::names[static_cast<std::size_t>(s)];
}

// The plain insert of seeding and the replace of a save bind the same values.
Status write_piston(db::Connection& conn, const Piston& piston, const char* sql) {
  // The JSON and the separate columns are written from the same piston in one statement, so the
  // two cannot disagree within a row.
  const std::string text = valving::json::to_json(piston);
  return db::execute(conn.get(), sql,
                     {piston.id, valving::brand_name(piston.brand), piston.name,
                      state_name(piston.calibration_state), static_cast<std::int64_t>(piston.backing_runs), text});
}

}  // namespace

Outcome<std::vector<Piston>> list_pistons(AppState& state) {
  std::lock_guard guard(state.lock);
  return db::fetch_all_json<Piston>(*state.conn, "SELECT json FROM pistons ORDER BY name");
}

Status save_piston_row(db::Connection& conn, const Piston& piston) {
  return write_piston(conn, piston,
                      "INSERT OR REPLACE INTO pistons (id, brand, name, calibration_state, backing_runs, json) "
                      "VALUES (?1,?2,?3,?4,?5,?6)");
}

Status insert_piston_row(db::Connection& conn, const Piston& piston) {
  return write_piston(conn, piston,
                      "INSERT INTO pistons (id, brand, name, calibration_state, backing_runs, json) "
                      "VALUES (?1,?2,?3,?4,?5,?6)");
}

Status save_piston(AppState& state, const Piston& piston) {
  std::lock_guard guard(state.lock);
  return save_piston_row(*state.conn, piston);
}

Outcome<Piston> load_piston(db::Connection& conn, std::string_view id) {
  auto piston = db::fetch_one_json<Piston>(conn, db::Table::pistons, id);
  if (!piston) return piston.error();
  // A read that succeeds but finds no row becomes "piston {id} not found", kept apart from
  // database errors.
  if (!piston.value()) return piston_not_found(id);
  return std::move(*piston.value());
}

}  // namespace vorrel
