#pragma once
// UTF-8 helpers for the JSON reader: strings must hold valid UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace valving::json {

void append_utf8(std::string& out, std::uint32_t code_point);

// Well-formed UTF-8: no overlong forms, no encoded surrogates, nothing past U+10FFFF.
bool is_valid_utf8(std::string_view text);

}  // namespace valving::json
