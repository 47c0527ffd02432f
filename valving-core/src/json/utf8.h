#pragma once
// UTF-8 helpers for the JSON reader: strings must hold valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace valving::json {

void append_utf8(std::string& out, std::uint32_t code_point);

// Where well-formed UTF-8 (no overlong forms, no encoded surrogates, nothing
// past U+10FFFF) first breaks: the index of the sequence and how many of its
// bytes are bad, 0 when the text ends inside the sequence.
struct Utf8Fault {
  std::size_t index = 0;
  std::size_t length = 0;
};
std::optional<Utf8Fault> first_utf8_fault(std::string_view text);

inline bool is_valid_utf8(std::string_view text) { return !first_utf8_fault(text); }

}  // namespace valving::json
