#pragma once
// Small helpers for the JSON tests: read a text or a value, and say what came out.
#include <string>
#include <string_view>

#include "json/json.h"

namespace valving::testing {

// The record written back, or the error's display text.
template <class T>
std::string read_text(std::string_view text) {
  auto r = json::from_text<T>(text);
  return r.ok() ? json::to_json(r.value()) : r.error().display();
}

// The same through a parsed value (as command arguments arrive).
template <class T>
std::string read_value(std::string_view text) {
  auto v = json::parse(text);
  if (!v.ok()) return "parse: " + v.error().display();
  auto r = json::from_value<T>(v.value());
  return r.ok() ? json::to_json(r.value()) : r.error().display();
}

}  // namespace valving::testing
