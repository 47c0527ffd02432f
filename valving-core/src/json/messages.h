#pragma once
// The reader error texts. They reach the user as command errors, so their
// wording is fixed.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace valving::json::msg {

std::string invalid_type(std::string_view unexpected, std::string_view expected);
std::string invalid_value(std::string_view unexpected, std::string_view expected);
std::string invalid_length(std::size_t count, std::string_view expected);
std::string missing_field(std::string_view key);
std::string duplicate_field(std::string_view key);
// "unknown variant `x`, expected `a` or `b`" (one of ... for three or more)
std::string unknown_variant(std::string_view name, std::span<const std::string_view> names);

// How an offending value is named inside invalid-type/value messages.
std::string unexpected_bool(bool b);                // boolean `true`
std::string unexpected_uint(std::uint64_t u);       // integer `5`
std::string unexpected_int(std::int64_t i);         // integer `-1`
std::string unexpected_float(double d);             // floating point `2.0`
std::string unexpected_string(std::string_view s);  // string "x"
inline constexpr std::string_view kUnexpectedNull = "null";
inline constexpr std::string_view kUnexpectedSeq = "sequence";
inline constexpr std::string_view kUnexpectedMap = "map";
inline constexpr std::string_view kUnexpectedUnitVariant = "unit variant";

// "struct X with N elements", "element" for a count of one.
std::string positional(std::string_view description, std::size_t count);

}  // namespace valving::json::msg
