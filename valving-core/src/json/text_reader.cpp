/*
 * Reads JSON text a token at a time and reports each failure as an Error with a line and column.
 * Every routine returns false after storing the error, so callers just pass false up; on success
 * p_ has moved past what was consumed. Containers are walked by the caller through
 * seq_next/seq_end and map_next_key/map_colon/map_end, skip_value discards a whole value, and
 * fail_invalid_type consumes the offending token to quote it in a type error. Nesting is counted
 * by enter against kMaxDepth, so deep input fails rather than recursing without bound.
 */
#include "json/text_reader.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "json/messages.h"
#include "json/utf8.h"

namespace valving::json {

namespace {
constexpr const char* kControlInString =
    "control character (\\u0000-\\u001F) found while parsing a string";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Value of one hex digit in either case, or -1 for any other character.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// from_chars reports both overflow and underflow as out of range; only
// overflow is an error (a tiny number reads as zero). Decides which one
// from the position of the first significant digit and the exponent.
bool is_underflow(const char* p, const char* end) {
  if (p < end && *p == '-') ++p;
  long long lead = 0;  // decimal exponent of the first significant digit
  bool found = false, in_fraction = false;
  long long int_digits = 0, zeros_after_point = 0;
  for (; p < end && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      in_fraction = true;
      continue;
    }
    if (!found) {
      if (*p == '0') {
        if (in_fraction) ++zeros_after_point;
        continue;
      }
      found = true;
    }
    if (!in_fraction) ++int_digits;
  }
  // lead is the decimal power of the first nonzero digit: "123.4" has three integer digits, so
  // lead is 2; "0.004" has two zeros after the point, so lead is -3.
  lead = int_digits > 0 ? int_digits - 1 : -zeros_after_point - 1;
  long long exponent = 0;
  if (p < end) {
    ++p;
    bool neg = false;
    if (p < end && (*p == '+' || *p == '-')) neg = *p++ == '-';
    for (; p < end; ++p)
      if (exponent < 1000000000) exponent = exponent * 10 + (*p - '0');
    if (neg) exponent = -exponent;
  }
  // Underflow when lead plus the exponent is negative: "1e-400" gives 0 - 400 < 0, while "1e400"
  // gives 400 and so is overflow.
  return lead + exponent < 0;
}
}  // namespace

// Turns a pointer into a position by counting newlines from the start of the text: line from 1,
// column as the byte offset after the last newline. Always returns false so that callers can write
// return fail_here(...).
bool TextReader::fail_at(const char* where, std::string message) {
  const char* line_start = begin_;
  std::size_t line = 1;
  for (const char* q = begin_; q < where; ++q) {
    if (*q == '\n') {
      ++line;
      line_start = q + 1;
    }
  }
  error_.message = std::move(message);
  error_.has_position = true;
  error_.line = line;
  error_.column = static_cast<std::size_t>(where - line_start);
  return false;
}

bool TextReader::fail_here(std::string message) { return fail_at(p_, std::move(message)); }

// Places the error just past the character at p_, as if that peeked character had been consumed;
// at the end of the text the end itself is used.
bool TextReader::fail_peek(std::string message) {
  return fail_at(p_ < end_ ? p_ + 1 : end_, std::move(message));
}

// Matches the rest of a keyword whose first letter was already consumed; a mismatch is reported
// after the wrong character.
bool TextReader::parse_ident(std::string_view rest) {
  for (char expected : rest) {
    if (p_ == end_) return fail_here("EOF while parsing a value");
    if (*p_++ != expected) return fail_here("expected ident");
  }
  return true;
}

// All four digits are consumed before the check, so a bad digit is reported after the whole group.
// With fewer than four bytes left, the reader jumps to the end and reports EOF.
bool TextReader::hex4(std::uint16_t& out) {
  if (end_ - p_ < 4) {
    p_ = end_;
    return fail_here("EOF while parsing a string");
  }
  int v = 0;
  bool valid = true;
  for (int k = 0; k < 4; ++k) {
    const int h = hex_value(p_[k]);
    if (h < 0) valid = false;
    v = (v << 4) | (h < 0 ? 0 : h);
  }
  p_ += 4;
  if (!valid) return fail_here("invalid escape");
  out = static_cast<std::uint16_t>(v);
  return true;
}

bool TextReader::parse_escape(std::string& out) {
  if (p_ == end_) return fail_here("EOF while parsing a string");
  switch (*p_++) {
    case '"': out.push_back('"'); return true;
    case '\\': out.push_back('\\'); return true;
    case '/': out.push_back('/'); return true;
    case 'b': out.push_back('\b'); return true;
    case 'f': out.push_back('\f'); return true;
    case 'n': out.push_back('\n'); return true;
    case 'r': out.push_back('\r'); return true;
    case 't': out.push_back('\t'); return true;
    case 'u': break;
    default: return fail_here("invalid escape");
  }
  std::uint16_t first = 0;
  if (!hex4(first)) return false;
  // A code unit from DC00-DFFF cannot start a pair and is rejected; anything outside D800-DFFF is
  // a whole code point and is written as UTF-8 at once.
  if (first >= 0xDC00 && first <= 0xDFFF) return fail_here("lone leading surrogate in hex escape");
  if (first < 0xD800 || first > 0xDBFF) {
    append_utf8(out, first);
    return true;
  }
  // A leading surrogate must be followed by an escaped trailing one.
  if (p_ == end_) return fail_here("EOF while parsing a string");
  if (*p_++ != '\\') return fail_here("unexpected end of hex escape");
  if (p_ == end_) return fail_here("EOF while parsing a string");
  if (*p_++ != 'u') return fail_here("unexpected end of hex escape");
  std::uint16_t second = 0;
  if (!hex4(second)) return false;
  if (second < 0xDC00 || second > 0xDFFF) return fail_here("lone leading surrogate in hex escape");
  append_utf8(out, ((static_cast<std::uint32_t>(first - 0xD800) << 10) |
                    static_cast<std::uint32_t>(second - 0xDC00)) +
                       0x10000);
  return true;
}

// A string without escapes is returned as a view straight into the text, with no copy. At the
// first backslash the plain prefix is copied into scratch and decoding continues there, so out
// then views scratch and stays valid only while scratch is unchanged. Either way UTF-8 is checked
// once the closing quote is found.
bool TextReader::parse_string(std::string_view& out, std::string& scratch) {
  const char* start = p_;
  while (p_ < end_) {
    const auto c = static_cast<unsigned char>(*p_);
    if (c == '"') {
      out = std::string_view(start, static_cast<std::size_t>(p_ - start));
      ++p_;
      if (!is_valid_utf8(out)) return fail_here("invalid unicode code point");
      return true;
    }
    if (c == '\\') break;
    ++p_;
    // p_ has already moved, so the error column lands after the control byte.
    if (c < 0x20) return fail_here(kControlInString);
  }
  if (p_ == end_) return fail_here("EOF while parsing a string");
  scratch.assign(start, p_);
  for (;;) {
    if (p_ == end_) return fail_here("EOF while parsing a string");
    const auto c = static_cast<unsigned char>(*p_);
    if (c == '"') {
      ++p_;
      if (!is_valid_utf8(scratch)) return fail_here("invalid unicode code point");
      out = scratch;
      return true;
    }
    if (c == '\\') {
      ++p_;
      if (!parse_escape(scratch)) return false;
      continue;
    }
    if (c < 0x20) {
      ++p_;
      return fail_here(kControlInString);
    }
    const char* run = p_;
    while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20) ++p_;
    scratch.append(run, p_);
  }
}

bool TextReader::parse_string(std::string& out) {
  std::string_view view;
  std::string scratch;
  if (!parse_string(view, scratch)) return false;
  out.assign(view);
  return true;
}

bool TextReader::skip_string() {
  for (;;) {
    if (p_ == end_) return fail_here("EOF while parsing a string");
    const auto c = static_cast<unsigned char>(*p_++);
    if (c == '"') return true;
    if (c < 0x20) return fail_here(kControlInString);
    if (c != '\\') continue;
    if (p_ == end_) return fail_here("EOF while parsing a string");
    switch (*p_++) {
      case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': break;
      case 'u': {
        std::uint16_t ignored = 0;
        if (!hex4(ignored)) return false;
        break;
      }
      default: return fail_here("invalid escape");
    }
  }
}

// Expects p_ at '-' or a digit. Integers that fit stay exact as UInt or NegInt; a fraction, an
// exponent or more digits than u64 holds make the whole text be re-read as a double by from_chars.
bool TextReader::parse_number(Number& out) {
  const char* start = p_;
  const bool negative = *p_ == '-';
  if (negative) ++p_;
  if (p_ == end_) return fail_here("EOF while parsing a value");
  const char first = *p_++;
  std::uint64_t significand = 0;
  bool is_float = false;
  if (first == '0') {
    // A leading zero may not be followed by a digit: "01" fails, reported after the '1'.
    if (p_ < end_ && is_digit(*p_)) return fail_peek("invalid number");
  } else if (first >= '1' && first <= '9') {
    significand = static_cast<std::uint64_t>(first - '0');
    while (p_ < end_ && is_digit(*p_)) {
      const auto digit = static_cast<std::uint64_t>(*p_ - '0');
      // Past u64 the integer is read as a double, from its text.
      if (significand > (UINT64_MAX - digit) / 10) is_float = true;
      else significand = significand * 10 + digit;
      ++p_;
    }
  } else {
    return fail_here("invalid number");
  }
  if (p_ < end_ && *p_ == '.') {
    ++p_;
    if (p_ == end_ || !is_digit(*p_)) {
      if (p_ < end_) ++p_;
      return fail_here("invalid number");
    }
    while (p_ < end_ && is_digit(*p_)) ++p_;
    is_float = true;
  }
  if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
    ++p_;
    if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
    if (p_ == end_ || !is_digit(*p_)) {
      if (p_ < end_) ++p_;
      return fail_here("invalid number");
    }
    while (p_ < end_ && is_digit(*p_)) ++p_;
    is_float = true;
  }
  if (!is_float) {
    if (!negative) {
      out.kind = Number::Kind::UInt;
      out.u = significand;
    } else if (significand == 0) {
      out.kind = Number::Kind::Float;  // "-0" keeps its sign only as a float
      out.d = -0.0;
    } else if (significand <= (std::uint64_t{1} << 63)) {
      out.kind = Number::Kind::NegInt;
      out.i = static_cast<std::int64_t>(0 - significand);
    } else {
      out.kind = Number::Kind::Float;
      out.d = -static_cast<double>(significand);
    }
    return true;
  }
  double d = 0.0;
  const auto res = std::from_chars(start, p_, d);
  // Out of range fails only on overflow; an underflow becomes a zero that keeps the number's sign.
  if (res.ec == std::errc::result_out_of_range) {
    if (!is_underflow(start, p_)) return fail_here("number out of range");
    d = negative ? -0.0 : 0.0;
  }
  out.kind = Number::Kind::Float;
  out.d = d;
  return true;
}

bool TextReader::enter() {
  if (++depth_ > kMaxDepth) return fail_peek("recursion limit exceeded");
  return true;
}

// Consumes one value of any kind, checking its syntax without keeping it; containers recurse
// through skip_value and pair each enter with leave on their close.
bool TextReader::skip_value() {
  const int c = peek_ws();
  switch (c) {
    case kEnd: return fail_peek("EOF while parsing a value");
    case 'n': bump(); return parse_ident("ull");
    case 't': bump(); return parse_ident("rue");
    case 'f': bump(); return parse_ident("alse");
    case '"': bump(); return skip_string();
    case '[': {
      if (!enter()) return false;
      bump();
      if (peek_ws() == ']') {
        bump();
        leave();
        return true;
      }
      for (;;) {
        if (!skip_value()) return false;
        const int d = peek_ws();
        if (d == ',') {
          bump();
        } else if (d == ']') {
          bump();
          leave();
          return true;
        } else if (d == kEnd) {
          return fail_peek("EOF while parsing a list");
        } else {
          return fail_peek("expected `,` or `]`");
        }
      }
    }
    case '{': {
      if (!enter()) return false;
      bump();
      if (peek_ws() == '}') {
        bump();
        leave();
        return true;
      }
      for (;;) {
        const int k = peek_ws();
        if (k == kEnd) return fail_peek("EOF while parsing an object");
        if (k != '"') return fail_peek("key must be a string");
        bump();
        if (!skip_string() || !map_colon() || !skip_value()) return false;
        const int d = peek_ws();
        if (d == ',') {
          bump();
        } else if (d == '}') {
          bump();
          leave();
          return true;
        } else if (d == kEnd) {
          return fail_peek("EOF while parsing an object");
        } else {
          return fail_peek("expected `,` or `}`");
        }
      }
    }
    default:
      if (c == '-' || is_digit(static_cast<char>(c))) {
        Number ignored;
        return parse_number(ignored);
      }
      return fail_peek("expected value");
  }
}

// Shared start of each list element or object entry. first is true before the first entry; has is
// set false at the close. After the first entry a comma is required, and a close right after a
// comma is a trailing comma, as in "[1,]". On return c holds the peeked character that begins the
// entry.
bool TextReader::entry_start(bool& first, bool& has, int& c, int close, const char* eof_message,
                             const char* separator_message) {
  c = peek_ws();
  if (c == close) {
    has = false;
    return true;
  }
  if (c == ',' && !first) {
    bump();
    c = peek_ws();
  } else if (c == kEnd) {
    return fail_peek(eof_message);
  } else if (first) {
    first = false;
  } else {
    return fail_peek(separator_message);
  }
  if (c == close) return fail_peek("trailing comma");
  if (c == kEnd) return fail_peek("EOF while parsing a value");
  has = true;
  return true;
}

bool TextReader::seq_next(bool& first, bool& has) {
  int c = 0;
  return entry_start(first, has, c, ']', "EOF while parsing a list", "expected `,` or `]`");
}

bool TextReader::seq_end() {
  const int c = peek_ws();
  if (c == ']') {
    bump();
    return true;
  }
  if (c == ',') {
    bump();
    // A comma means more follows where the list should end: a ']' after it makes it a trailing
    // comma, anything else trailing characters.
    return fail_peek(peek_ws() == ']' ? "trailing comma" : "trailing characters");
  }
  if (c == kEnd) return fail_peek("EOF while parsing a list");
  return fail_peek("trailing characters");
}

// Counts top-level commas from p_ to the close of the current container without moving the reader,
// stepping over strings and nested brackets: "1,[2,3],4]" gives 2. It counts commas, not entries,
// and returns the count so far if the text ends early.
std::size_t TextReader::entries_ahead() const {
  std::size_t commas = 0;
  int depth = 0;
  for (const char* q = p_; q < end_; ++q) {
    switch (*q) {
      case '"':
        // Past the string; an escaped quote does not end it.
        for (++q; q < end_ && *q != '"'; ++q) {
          // A backslash skips the next byte, so an escaped quote does not end the string.
          if (*q == '\\' && ++q == end_) return commas;
        }
        if (q == end_) return commas;
        break;
      case '[': case '{': ++depth; break;
      case ']': case '}':
        if (depth == 0) return commas;
        --depth;
        break;
      case ',':
        if (depth == 0) ++commas;
        break;
      default: break;
    }
  }
  return commas;
}

// Reads the next object key; has is false when the object closes. The key may view scratch, so it
// is valid only until scratch changes.
bool TextReader::map_next_key(bool& first, bool& has, std::string_view& key, std::string& scratch) {
  int c = 0;
  if (!entry_start(first, has, c, '}', "EOF while parsing an object", "expected `,` or `}`")) return false;
  if (!has) return true;
  if (c != '"') return fail_peek("key must be a string");
  bump();
  return parse_string(key, scratch);
}

bool TextReader::map_colon() {
  const int c = peek_ws();
  if (c == ':') {
    bump();
    return true;
  }
  if (c == kEnd) return fail_peek("EOF while parsing an object");
  return fail_peek("expected `:`");
}

bool TextReader::map_end() {
  const int c = peek_ws();
  if (c == '}') {
    bump();
    return true;
  }
  // Unlike seq_end, a comma here is always reported as a trailing comma.
  if (c == ',') return fail_peek("trailing comma");
  if (c == kEnd) return fail_peek("EOF while parsing an object");
  return fail_peek("trailing characters");
}

// Builds an "invalid type" error naming the value at the reader. Scalars are parsed first so the
// message can quote them, and a malformed token gets its own syntax error instead; arrays and
// objects are named without being read.
bool TextReader::fail_invalid_type(std::string_view expected) {
  const int c = peek_ws();
  switch (c) {
    case 'n':
      bump();
      if (!parse_ident("ull")) return false;
      return fail_here(msg::invalid_type(msg::kUnexpectedNull, expected));
    case 't':
      bump();
      if (!parse_ident("rue")) return false;
      return fail_here(msg::invalid_type(msg::unexpected_bool(true), expected));
    case 'f':
      bump();
      if (!parse_ident("alse")) return false;
      return fail_here(msg::invalid_type(msg::unexpected_bool(false), expected));
    case '"': {
      bump();
      std::string text;
      if (!parse_string(text)) return false;
      return fail_here(msg::invalid_type(msg::unexpected_string(text), expected));
    }
    case '[': return fail_here(msg::invalid_type(msg::kUnexpectedSeq, expected));
    case '{': return fail_here(msg::invalid_type(msg::kUnexpectedMap, expected));
    default:
      if (c == '-' || (c >= '0' && c <= '9')) {
        Number n;
        if (!parse_number(n)) return false;
        switch (n.kind) {
          case Number::Kind::UInt: return fail_here(msg::invalid_type(msg::unexpected_uint(n.u), expected));
          case Number::Kind::NegInt: return fail_here(msg::invalid_type(msg::unexpected_int(n.i), expected));
          case Number::Kind::Float: return fail_here(msg::invalid_type(msg::unexpected_float(n.d), expected));
        }
      }
      return fail_peek("expected value");
  }
}

}  // namespace valving::json
