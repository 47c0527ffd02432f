/*
 * Accepts only patterns without "[", "]" or "\" and compiles each once into a GLib pattern spec
 * shared by every copy, and matching copies the label into a std::string so that GLib gets a
 * NUL-terminated string.
 */
#include "shell/label_pattern.h"

namespace vorrel::shell {

std::optional<LabelPattern> LabelPattern::compile(std::string_view pattern, std::string* error) {
  if (pattern.find_first_of("[]\\") != std::string_view::npos) {
    if (error) *error = "classes and escapes are not supported in glob pattern \"" + std::string(pattern) + "\"";
    return std::nullopt;
  }
  LabelPattern p;
  p.source_ = std::string(pattern);
  p.spec_ = std::shared_ptr<GPatternSpec>(g_pattern_spec_new(p.source_.c_str()), g_pattern_spec_free);
  return p;
}

bool LabelPattern::matches(std::string_view label) const {
  return g_pattern_spec_match_string(spec_.get(), std::string(label).c_str());
}

}  // namespace vorrel::shell
