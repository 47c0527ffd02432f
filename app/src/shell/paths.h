#pragma once
// Where the application keeps its per-user files.
#include <optional>
#include <string>
#include <string_view>

namespace vorrel::shell {

// The user's data directory joined with the application identifier. A base
// that is empty or relative names no fixed place (it would follow the
// working directory), so it yields nothing and *error says why.
std::optional<std::string> join_data_dir(std::string_view user_data_dir, std::string_view identifier,
                                         std::string* error);

class PathResolver {
 public:
  explicit PathResolver(std::string identifier) : identifier_(std::move(identifier)) {}

  // The per-user application data directory (XDG data home + identifier).
  std::optional<std::string> app_data_dir(std::string* error) const;

 private:
  std::string identifier_;
};

}  // namespace vorrel::shell
