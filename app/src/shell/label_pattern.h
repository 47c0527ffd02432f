#pragma once
// Window-label patterns of the access tables, matched by GLib's pattern
// spec: "*" any run of characters, "?" any one character.
#include <glib.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorrel::shell {

class LabelPattern {
 public:
  // nullopt with *error set for a pattern with "[", "]" or "\": other glob
  // dialects read those as classes and escapes, GLib as plain characters,
  // so such a pattern would grant windows its writer did not mean.
  static std::optional<LabelPattern> compile(std::string_view pattern, std::string* error);

  bool matches(std::string_view label) const;
  const std::string& source() const { return source_; }

 private:
  std::string source_;
  std::shared_ptr<GPatternSpec> spec_;  // immutable once compiled, so shared by copies
};

}  // namespace vorrel::shell
