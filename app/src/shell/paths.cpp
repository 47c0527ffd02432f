/*
 * Builds the application's data directory from GLib's user data directory and the identifier,
 * refusing any base that is not absolute.
 */
#include "shell/paths.h"

#include <glib.h>

namespace vorrel::shell {

std::optional<std::string> join_data_dir(std::string_view user_data_dir, std::string_view identifier,
                                         std::string* error) {
  if (user_data_dir.empty() || user_data_dir.front() != '/') {
    if (error) *error = "no data directory";
    return std::nullopt;
  }
  // Trailing slashes are cut down to one separator, so "/data//" with "app" gives "/data/app", and
  // a bare "/" gives "/app".
  std::string dir(user_data_dir);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir.back() != '/') dir += '/';
  dir += identifier;
  return dir;
}

std::optional<std::string> PathResolver::app_data_dir(std::string* error) const {
  const char* base = g_get_user_data_dir();
  return join_data_dir(base ? base : "", identifier_, error);
}

}  // namespace vorrel::shell
