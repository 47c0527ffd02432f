#pragma once
// Semantic versions (MAJOR.MINOR.PATCH with optional pre-release and build
// parts) as the package information carries them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorrel::shell {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre;    // pre-release identifiers after "-", empty when none
  std::string build;  // build metadata after "+", empty when none

  // nullopt with *error set when text is not a semantic version.
  static std::optional<SemVer> parse(std::string_view text, std::string* error);
  std::string to_string() const;
};

}  // namespace vorrel::shell
