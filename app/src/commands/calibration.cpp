/*
 * Exports and imports the calibration backup document; each call holds the state's lock while the
 * database layer does the work.
 */
#include "commands/calibration.h"

#include <mutex>

namespace vorrel {

Outcome<CalibrationBackup> export_calibration(AppState& state) {
  std::lock_guard guard(state.lock);
  return db::export_calibration(*state.conn);
}

Outcome<std::uint64_t> import_calibration(AppState& state, const CalibrationBackup& backup) {
  std::lock_guard guard(state.lock);
  return db::import_calibration(*state.conn, backup);
}

}  // namespace vorrel
