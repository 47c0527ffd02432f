#pragma once
// The commands around the calibration backup document.
#include <cstdint>

#include "db/calibration_backup.h"
#include "lib/app_state.h"

namespace vorrel {

Outcome<CalibrationBackup> export_calibration(AppState& state);
Outcome<std::uint64_t> import_calibration(AppState& state, const CalibrationBackup& backup);

}  // namespace vorrel
