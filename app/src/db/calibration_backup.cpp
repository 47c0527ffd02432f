/*
 * Moves the pistons table in and out as a versioned JSON document. Export reads each row's json
 * column into a generic value, and write_backup prints those values inside an object next to the
 * version. backup_from_value accepts the object form or a two-element array. import_calibration
 * first reads every entry as a Piston and only then writes all rows inside one write transaction:
 * the indexed columns come from the Piston and the json column from the generic value.
 */
#include "db/calibration_backup.h"

#include <limits>
#include <string>
#include <vector>

#include "db/statement.h"
#include "db/transaction.h"
#include "domain/piston.h"
#include "json/codec.h"
#include "json/messages.h"
#include "json/writer.h"

namespace vorrel {

namespace json = valving::json;

// Appends to out rather than replacing it. Entries are joined by commas, so an empty list gives
// "pistons":[].
void write_backup(const CalibrationBackup& backup, std::string& out) {
  out.append("{\"version\":");
  json::write_u64(out, backup.version);
  out.append(",\"pistons\":[");
  for (std::size_t i = 0; i < backup.pistons.size(); ++i) {
    if (i != 0) out.push_back(',');
    json::write_value(backup.pistons[i], out);
  }
  out.append("]}");
}

namespace {

// Names the expected type in the positional length error and the type error built below.
constexpr std::string_view kDescription = "struct CalibrationBackup";

json::Error error_of(std::string message) {
  json::Error e;
  e.message = std::move(message);
  return e;
}

// A value that is not unsigned, or is above 4294967295, fails inside read_unsigned_value with err
// set. Past that bound, the narrowing cast keeps the value whole.
bool read_version(const json::Value& v, CalibrationBackup& out, json::Error& err) {
  std::uint64_t u = 0;
  if (!json::detail::read_unsigned_value(v, std::numeric_limits<std::uint32_t>::max(), "u32", u, err)) return false;
  out.version = static_cast<std::uint32_t>(u);
  return true;
}

// Only the array kind is checked here. Its items are copied as generic values, so a malformed
// piston passes this point and is caught only by read_entries at import.
bool read_pistons(const json::Value& v, CalibrationBackup& out, json::Error& err) {
  if (v.kind() != json::Value::Kind::Array) {
    err = error_of(json::msg::invalid_type(json::detail::describe(v), "a sequence"));
    return false;
  }
  out.pistons = v.items();
  return true;
}

}  // namespace

// The object form looks up both keys before reading either, so a missing version is reported ahead
// of a missing pistons, and any other key is ignored. The array form needs at least two items,
// e.g. [1,[...]]. With three items, both are still read before the length error, so a bad first
// item is reported ahead of the extra one.
json::Result<CalibrationBackup> backup_from_value(const json::Value& value) {
  CalibrationBackup out;
  json::Error err;
  if (value.kind() == json::Value::Kind::Object) {
    const json::Value* version = value.find("version");
    const json::Value* pistons = value.find("pistons");
    if (version == nullptr) return error_of(json::msg::missing_field("version"));
    if (pistons == nullptr) return error_of(json::msg::missing_field("pistons"));
    if (!read_version(*version, out, err) || !read_pistons(*pistons, out, err)) return err;
    return out;
  }
  if (value.kind() == json::Value::Kind::Array) {
    const auto& items = value.items();
    if (items.size() < 2)
      return error_of(json::msg::invalid_length(items.size(), json::msg::positional(kDescription, 2)));
    if (!read_version(items[0], out, err) || !read_pistons(items[1], out, err)) return err;
    if (items.size() > 2) return error_of(json::msg::invalid_length(items.size(), "fewer elements in array"));
    return out;
  }
  // Anything other than an object or an array, such as a number or a string, is a type error
  // naming the expected struct.
  return error_of(json::msg::invalid_type(json::detail::describe(value), kDescription));
}

namespace db {

// Rows come in the table's scan order with no ORDER BY. A step or text failure aborts the whole
// export, while a row whose text does not parse is dropped without any diagnostic.
Outcome<CalibrationBackup> export_calibration(Connection& conn) {
  auto stmt = Statement::prepare(conn.get(), "SELECT json FROM pistons");
  if (!stmt) return stmt.error();
  CalibrationBackup backup;
  for (;;) {
    auto step = stmt.value().step();
    if (!step) return step.error();
    if (step.value() == Statement::Step::done) break;
    auto text = stmt.value().text(0);
    if (!text) return text.error();
    auto parsed = json::parse(text.value());
    if (parsed) backup.pistons.push_back(std::move(parsed).value());
  }
  return backup;
}

namespace {

// Every entry as a Piston, or the first that does not read, named by its
// position from 1 with the reader's message.
Outcome<std::vector<valving::Piston>> read_entries(const std::vector<json::Value>& entries) {
  // Either every entry becomes a Piston at the same index or nothing is returned;
  // import_calibration pairs backup.pistons[i] with element i of this vector.
  std::vector<valving::Piston> pistons;
  pistons.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto piston = json::from_value<valving::Piston>(entries[i]);
    if (!piston) return Failure{"backup entry " + std::to_string(i + 1) + ": " + piston.error().display()};
    pistons.push_back(std::move(piston).value());
  }
  return pistons;
}

// json is the entry as a generic value, so an exported backup imports byte
// for byte. The brand column has always held the brand as JSON text.
Status insert_entry(Statement& insert, const json::Value& entry, const valving::Piston& piston) {
  std::string brand;
  json::serialize(piston.brand, brand);
  // The calibration state is stored by its JSON name, looked up by the enum's underlying value.
  const auto state = json::Enum<valving::CalibrationState>::names[static_cast<std::size_t>(piston.calibration_state)];
  const std::int64_t backing_runs =
      piston.backing_runs <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
          ? static_cast<std::int64_t>(piston.backing_runs)
          : 0;
  std::string text;
  json::write_value(entry, text);
  // The statement is reused across entries. reset readies it, and bind_all then replaces all six
  // parameters, so nothing from the previous entry remains.
  insert.reset();
  if (Status s = insert.bind_all({piston.id, brand, piston.name, state, backing_runs, text}); !s) return s;
  return insert.run();
}

}  // namespace

Outcome<std::uint64_t> import_calibration(Connection& conn, const CalibrationBackup& backup) {
  // An empty backup answers 0 without opening a transaction or touching the table.
  if (backup.pistons.empty()) return std::uint64_t{0};
  // A document is stored whole or not at all: a stored piston is never
  // replaced by an entry that is no piston, nor a library left half-imported.
  auto pistons = read_entries(backup.pistons);
  if (!pistons) return pistons.error();
  // BEGIN IMMEDIATE comes only after every entry has read. Any early return after this point
  // leaves the WriteTransaction destructor to roll back.
  auto tx = WriteTransaction::begin(conn);
  if (!tx) return tx.error();
  // INSERT OR REPLACE keys on the id primary key, so an entry with an existing id overwrites that
  // row while other rows stay.
  auto insert = Statement::prepare(conn.get(),
                                   "INSERT OR REPLACE INTO pistons (id, brand, name, calibration_state, backing_runs, json)\n"
                                   "             VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  if (!insert) return insert.error();
  for (std::size_t i = 0; i < backup.pistons.size(); ++i) {
    if (Status s = insert_entry(insert.value(), backup.pistons[i], pistons.value()[i]); !s) return s.error();
  }
  // A failed commit returns here, and tx rolls back as it goes out of scope.
  if (Status s = tx.value().commit(); !s) return s.error();
  // The count is of entries, so two entries sharing an id count as 2 even though only one row
  // remains.
  return static_cast<std::uint64_t>(backup.pistons.size());
}

}  // namespace db
}  // namespace vorrel
