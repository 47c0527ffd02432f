/*
 * Builds the shell's not-found rejection text and quotes text as a JSON string through the JSON
 * writer.
 */
#include "shell/app.h"

#include "json/writer.h"

namespace vorrel::shell {

std::string not_found_message(std::string_view name) {
  return "command " + std::string(name) + " not found";
}

std::string json_quote(std::string_view text) {
  std::string out;
  valving::json::write_string(out, text);
  return out;
}

}  // namespace vorrel::shell
