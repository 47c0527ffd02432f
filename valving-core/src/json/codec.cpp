/*
 * Helpers behind the JSON codec that describe parsed values in error messages, spell out what a
 * record reader expects, read an enumeration's variant name and closing brace from text, and
 * range-check unsigned integers from text or from a parsed value.
 */
#include "json/codec.h"

namespace valving::json::detail {

std::string describe(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return std::string(msg::kUnexpectedNull);
    case Value::Kind::Bool: return msg::unexpected_bool(v.as_bool());
    case Value::Kind::UInt: return msg::unexpected_uint(v.as_uint());
    case Value::Kind::NegInt: return msg::unexpected_int(v.as_neg_int());
    case Value::Kind::Float: return msg::unexpected_float(v.as_float());
    case Value::Kind::String: return msg::unexpected_string(v.as_string());
    case Value::Kind::Array: return std::string(msg::kUnexpectedSeq);
    case Value::Kind::Object: return std::string(msg::kUnexpectedMap);
  }
  return std::string(msg::kUnexpectedNull);
}

std::string Description::text() const {
  // {"", "Shim"} gives "struct Shim"; {"MassEntry", "AxleSplit"} gives "struct variant
  // MassEntry::AxleSplit".
  std::string out = enum_name.empty() ? "struct " : "struct variant ";
  if (!enum_name.empty()) out.append(enum_name).append("::");
  return out.append(name);
}

bool read_variant_name(TextReader& r, std::string_view& name, std::string& scratch, bool& object) {
  int c = r.peek_ws();
  if (c == TextReader::kEnd) return eof_value(r);
  object = c == '{';
  if (object) {
    if (!r.enter()) return false;
    r.bump();
    c = r.peek_ws();
    // An empty object names no variant and is rejected before any key is read.
    if (c == '}') return r.fail_peek("expected value");
    if (c == TextReader::kEnd) return r.fail_peek("EOF while parsing a value");
    if (c != '"') return r.fail_peek("key must be a string");
  } else if (c != '"') {
    return r.fail_peek("expected value");
  }
  // Both forms consume the opening quote here, so parse_string starts inside the string; in the
  // object form the colon is left for the caller's map_colon.
  r.bump();
  return r.parse_string(name, scratch);
}

bool close_variant_object(TextReader& r) {
  // Anything other than '}' after the payload, such as a second key in {"a":null,"b":null}, is
  // rejected.
  const int c = r.peek_ws();
  if (c == '}') {
    r.bump();
    return true;
  }
  if (c == TextReader::kEnd) return r.fail_here("EOF while parsing an object");
  return r.fail_here("expected value");
}

bool read_unsigned_text(TextReader& r, std::uint64_t max, std::string_view expected,
                        std::uint64_t& out) {
  const int c = r.peek_ws();
  if (c == TextReader::kEnd) return eof_value(r);
  if (!is_number_start(c)) return r.fail_invalid_type(expected);
  Number n;
  if (!r.parse_number(n)) return false;
  switch (n.kind) {
    case Number::Kind::UInt:
      // For u8 the max is 255, so 300 fails as an invalid value and 255 is kept; a negative fails
      // as an invalid value, a float such as 1.0 as an invalid type.
      if (n.u > max) return r.fail_here(msg::invalid_value(msg::unexpected_uint(n.u), expected));
      out = n.u;
      return true;
    case Number::Kind::NegInt:
      return r.fail_here(msg::invalid_value(msg::unexpected_int(n.i), expected));
    case Number::Kind::Float:
      return r.fail_here(msg::invalid_type(msg::unexpected_float(n.d), expected));
  }
  return false;
}

bool read_unsigned_value(const Value& v, std::uint64_t max, std::string_view expected,
                         std::uint64_t& out, Error& err) {
  switch (v.kind()) {
    case Value::Kind::UInt:
      if (v.as_uint() > max) return fail(err, msg::invalid_value(msg::unexpected_uint(v.as_uint()), expected));
      out = v.as_uint();
      return true;
    case Value::Kind::NegInt:
      return fail(err, msg::invalid_value(msg::unexpected_int(v.as_neg_int()), expected));
    default:
      return fail(err, msg::invalid_type(describe(v), expected));
  }
}

}  // namespace valving::json::detail
