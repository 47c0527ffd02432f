#pragma once
// Reading a command's arguments from its payload, each under its key. A
// failure names the command and the key and carries the reader's message;
// the command then does not run.
#include <optional>
#include <string>
#include <string_view>

#include "db/calibration_backup.h"
#include "db/outcome.h"
#include "domain/vehicle.h"
#include "json/codec.h"
#include "json/value.h"

namespace vorrel {

class Args {
 public:
  Args(std::string_view command, const valving::json::Value& payload) : command_(command), payload_(payload) {}

  Outcome<std::string> string(std::string_view key) const { return read<std::string>(key); }
  // Any JSON number, integer or fraction; a string of digits is refused.
  Outcome<double> number(std::string_view key) const { return read<double>(key); }
  // A corner name, or an object whose one member is a corner name with null.
  Outcome<valving::Corner> corner(std::string_view key) const { return read<valving::Corner>(key); }
  // An object by member names, or an array of the field values in order.
  template <class T>
  Outcome<T> record(std::string_view key) const {
    return read<T>(key);
  }
  Outcome<CalibrationBackup> backup(std::string_view key) const;
  // Absent or null: no value.
  template <class T>
  Outcome<std::optional<T>> optional_record(std::string_view key) const {
    const valving::json::Value* member = payload_.find(key);
    if (member == nullptr || member->is_null()) return std::optional<T>{};
    auto r = valving::json::from_value<T>(*member);
    if (!r) return unreadable(key, r.error());
    return std::optional<T>(std::move(r).value());
  }

 private:
  template <class T>
  Outcome<T> read(std::string_view key) const {
    const valving::json::Value* member = payload_.find(key);
    if (member == nullptr) return missing(key);
    auto r = valving::json::from_value<T>(*member);
    if (!r) return unreadable(key, r.error());
    return std::move(r).value();
  }
  Failure missing(std::string_view key) const;
  Failure unreadable(std::string_view key, const valving::json::Error& error) const;

  std::string_view command_;
  const valving::json::Value& payload_;
};

}  // namespace vorrel
