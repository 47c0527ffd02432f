#pragma once
// Absolute URLs as the build settings carry them (the development server).
#include <optional>
#include <string>
#include <string_view>

namespace vorrel::shell {

struct Url {
  std::string scheme;
  std::string host;
  int port = -1;  // -1: none given
  std::string path;
  std::string text;  // the normalised whole

  // nullopt with *error set when text is not an absolute URL with a host.
  static std::optional<Url> parse(std::string_view text, std::string* error);
};

}  // namespace vorrel::shell
