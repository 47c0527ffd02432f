/*
 * Formats a reader error as text, adding line and column only when a position was recorded.
 */
#include "json/error.h"

namespace valving::json {

std::string Error::display() const {
  if (!has_position) return message;
  return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

}  // namespace valving::json
