/*
 * Builds the fixed reader error texts from a description of the offending value and of what was
 * expected. The two private helpers give the common shapes: a head, the unexpected text and ",
 * expected X", or a head followed by a backticked name. The unexpected_* functions produce the
 * description that callers pass as the unexpected part, so a message takes two calls, e.g.
 * invalid_type(unexpected_bool(true), "a string"). Finite floats are formatted through
 * append_float_text from the writer.
 */
#include "json/messages.h"

#include <cmath>

#include "json/writer.h"

namespace valving::json::msg {

namespace {
std::string two_part(std::string_view head, std::string_view unexpected,
                     std::string_view expected) {
  std::string s;
  // The 12 spare bytes cover the 11-character ", expected " separator, so the appends need no
  // regrowth.
  s.reserve(head.size() + unexpected.size() + expected.size() + 12);
  s.append(head).append(unexpected).append(", expected ").append(expected);
  return s;
}
std::string backticked(std::string_view head, std::string_view name) {
  std::string s(head);
  s.push_back('`');
  s.append(name);
  s.push_back('`');
  return s;
}
}  // namespace

std::string invalid_type(std::string_view unexpected, std::string_view expected) {
  return two_part("invalid type: ", unexpected, expected);
}

std::string invalid_value(std::string_view unexpected, std::string_view expected) {
  return two_part("invalid value: ", unexpected, expected);
}

std::string invalid_length(std::size_t count, std::string_view expected) {
  return "invalid length " + std::to_string(count) + ", expected " + std::string(expected);
}

std::string missing_field(std::string_view key) { return backticked("missing field ", key); }

std::string duplicate_field(std::string_view key) { return backticked("duplicate field ", key); }

// The phrasing depends on the count: none gives "there are no variants", one is named alone, two
// are joined by " or ", and three or more become "one of `a`, `b`, `c`".
std::string unknown_variant(std::string_view name, std::span<const std::string_view> names) {
  std::string s = backticked("unknown variant ", name);
  s.append(", expected ");
  if (names.empty()) {
    s.append("there are no variants");
  } else if (names.size() == 1) {
    s.append("`").append(names[0]).append("`");
  } else if (names.size() == 2) {
    s.append("`").append(names[0]).append("` or `").append(names[1]).append("`");
  } else {
    s.append("one of ");
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i) s.append(", ");
      s.append("`").append(names[i]).append("`");
    }
  }
  return s;
}

std::string unexpected_bool(bool b) { return b ? "boolean `true`" : "boolean `false`"; }
std::string unexpected_uint(std::uint64_t u) { return "integer `" + std::to_string(u) + "`"; }
std::string unexpected_int(std::int64_t i) { return "integer `" + std::to_string(i) + "`"; }

// NaN and the infinities are named here rather than formatted; the sign of an infinity picks
// "-inf" or "inf".
std::string unexpected_float(double d) {
  std::string s = "floating point `";
  if (std::isnan(d)) {
    s.append("NaN");
  } else if (std::isinf(d)) {
    s.append(d < 0 ? "-inf" : "inf");
  } else {
    append_float_text(s, d);
  }
  s.push_back('`');
  return s;
}

std::string unexpected_string(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s = "string \"";
  for (char ch : text) {
    // Unsigned so that bytes above 0x7F compare as large values, not negative ones that would pass
    // the c < 0x20 test.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': s.append("\\\""); break;
      case '\\': s.append("\\\\"); break;
      case '\n': s.append("\\n"); break;
      case '\r': s.append("\\r"); break;
      case '\t': s.append("\\t"); break;
      case 0: s.append("\\0"); break;
      default:
        if (c < 0x20 || c == 0x7F) {
          s.append("\\u{");
          if (c >> 4) s.push_back(kHex[c >> 4]);
          s.push_back(kHex[c & 0xF]);
          s.push_back('}');
        } else {
          s.push_back(ch);
        }
    }
  }
  s.push_back('"');
  return s;
}

// ("struct Shim", 1) gives "struct Shim with 1 element"; a count of 3 gives "struct Shim with 3
// elements".
std::string positional(std::string_view description, std::size_t count) {
  std::string s(description);
  s.append(" with ").append(std::to_string(count)).append(count == 1 ? " element" : " elements");
  return s;
}

}  // namespace valving::json::msg
