#pragma once
// A pull reader straight over the bytes of one JSON text: no tree is built.
// Every failing call records its error (message and the offset where
// reading stopped) and returns false; callers stop at the first false.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "json/error.h"

namespace valving::json {

struct Number {
  enum class Kind : std::uint8_t { UInt, NegInt, Float } kind = Kind::UInt;
  std::uint64_t u = 0;  // UInt
  std::int64_t i = 0;   // NegInt (always below zero)
  double d = 0.0;       // Float; "-0" is the float -0.0
  double as_double() const {
    return kind == Kind::UInt ? static_cast<double>(u)
           : kind == Kind::NegInt ? static_cast<double>(i) : d;
  }
};

class TextReader {
 public:
  static constexpr int kMaxDepth = 128;  // nesting levels allowed
  static constexpr int kEnd = -1;

  explicit TextReader(std::string_view text)
      : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

  // The next byte after JSON whitespace (not consumed), or kEnd.
  int peek_ws() {
    while (p_ < end_) {
      const char c = *p_;
      if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
        ++p_;
        continue;
      }
      return static_cast<unsigned char>(c);
    }
    return kEnd;
  }
  void bump() { ++p_; }

  // Errors. fail_here: where reading stopped is after the consumed bytes;
  // fail_peek: the byte looked at counts as read.
  bool fail_here(std::string message);
  bool fail_peek(std::string message);
  const Error& error() const { return error_; }

  // Tokens. The first byte of an ident is consumed by the caller.
  bool parse_ident(std::string_view rest);
  // After the opening quote: the unescaped text, as a view into the input
  // when it has no escapes, else into scratch.
  bool parse_string(std::string_view& out, std::string& scratch);
  bool parse_string(std::string& out);
  // At '-' or a digit.
  bool parse_number(Number& out);
  // Any well-formed value, discarded (unknown keys).
  bool skip_value();

  // Before consuming '[' or '{': counts the level, refusing too deep a text.
  bool enter();
  void leave() { --depth_; }

  // Sequences, after '[' was consumed. seq_next: has = false at ']' (not
  // consumed); seq_end consumes ']' or reports surplus elements.
  bool seq_next(bool& first, bool& has);
  bool seq_end();
  // A hint for reserving room, read ahead without consuming: how many more
  // entries the array or object being read holds, counted by the commas at
  // its own level up to its closing bracket. Nothing is checked here; the
  // entries are, when they are read.
  std::size_t entries_ahead() const;
  // Objects, after '{' was consumed. map_next_key: has = false at '}' (not
  // consumed); then the key; map_colon before the value; map_end eats '}'.
  bool map_next_key(bool& first, bool& has, std::string_view& key, std::string& scratch);
  bool map_colon();
  bool map_end();

  // Reads the next value only to describe it: "invalid type: X, expected E";
  // a malformed token gives its syntax error instead.
  bool fail_invalid_type(std::string_view expected);

 private:
  bool fail_at(const char* where, std::string message);
  // The step shared by sequences and objects: has = false at `close`;
  // otherwise c is the first byte of the next entry, a comma passed.
  bool entry_start(bool& first, bool& has, int& c, int close, const char* eof_message,
                   const char* separator_message);
  bool parse_escape(std::string& out);
  bool hex4(std::uint16_t& out);
  bool skip_string();

  const char* begin_;
  const char* p_;
  const char* end_;
  int depth_ = 0;
  Error error_;
};

}  // namespace valving::json
