#pragma once
// The calibration backup: every stored piston row carried out of the
// database and back in as generic JSON values; an import stores them only
// when every one of them reads as a Piston.
#include <cstdint>
#include <vector>

#include "db/db.h"
#include "db/outcome.h"
#include "json/error.h"
#include "json/value.h"

namespace vorrel {

struct CalibrationBackup {
  std::uint32_t version = 1;                    // document version; 1 when exported, never checked
  std::vector<valving::json::Value> pistons;    // one stored piston row's JSON each
};

// {"version":V,"pistons":[...]}, members of each piston sorted by key.
void write_backup(const CalibrationBackup& backup, std::string& out);

// From an object (version and pistons, in any order) or an array of the
// two values in that order.
valving::json::Result<CalibrationBackup> backup_from_value(const valving::json::Value& value);

namespace db {

// Every piston row's JSON in table order; text that is not JSON is left out.
Outcome<CalibrationBackup> export_calibration(Connection& conn);

// Writes each entry into pistons, replacing rows by id, in one write
// transaction; answers the number of entries. Every entry must read as a
// Piston before anything is written ("backup entry N: <reader's message>",
// N from 1); a failing write leaves pistons as it was.
Outcome<std::uint64_t> import_calibration(Connection& conn, const CalibrationBackup& backup);

}  // namespace db
}  // namespace vorrel
