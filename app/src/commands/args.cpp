/*
 * Builds the failure texts that Args returns and reads a calibration backup, the one argument
 * decoded by backup_from_value rather than by json::from_value.
 */
#include "commands/args.h"

namespace vorrel {

namespace {

// For command "suggest" and key "corner" this gives "invalid args `corner` for command `suggest`:
// ", and each failure text starts with it.
std::string prefix(std::string_view command, std::string_view key) {
  std::string out = "invalid args `";
  out.append(key).append("` for command `").append(command).append("`: ");
  return out;
}

}  // namespace

// The text names the command and key twice; for the same example the whole text ends "command
// suggest missing required key corner".
Failure Args::missing(std::string_view key) const {
  std::string out = prefix(command_, key);
  out.append("command ").append(command_).append(" missing required key ").append(key);
  return Failure{std::move(out)};
}

Failure Args::unreadable(std::string_view key, const valving::json::Error& error) const {
  return Failure{prefix(command_, key) + error.display()};
}

// Like Args::read, an absent key and an unreadable value are separate failures.
Outcome<CalibrationBackup> Args::backup(std::string_view key) const {
  const valving::json::Value* member = payload_.find(key);
  if (member == nullptr) return missing(key);
  auto r = backup_from_value(*member);
  if (!r) return unreadable(key, r.error());
  return std::move(r).value();
}

}  // namespace vorrel
