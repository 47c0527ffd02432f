#pragma once
// Low-level JSON writing into one growing buffer. The float and string
// forms are fixed because stored rows and replies must match byte for byte.
#include <cstdint>
#include <string>
#include <string_view>

namespace valving::json {

// Shortest round-trip digits; plain notation for decimal exponents -5..15
// ("0.0254", "1.0", "-0.0"), otherwise "2e-6", "1e+16"; non-finite as null.
void write_f64(std::string& out, double value);

// The float form alone, for a finite value (used by error descriptions too).
void append_float_text(std::string& out, double value);

void write_u64(std::string& out, std::uint64_t value);
void write_i64(std::string& out, std::int64_t value);
void write_bool(std::string& out, bool value);

// Quotes and escapes: \" \\ \b \t \n \f \r, other bytes below 0x20 as \u00xx;
// every other byte, 0x7F and UTF-8 included, unchanged.
void write_string(std::string& out, std::string_view text);

}  // namespace valving::json
