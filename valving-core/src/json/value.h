#pragma once
// A parsed JSON value: the form in which command arguments arrive.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/error.h"

namespace valving::json {

class Value {
 public:
  enum class Kind : std::uint8_t { Null, Bool, UInt, NegInt, Float, String, Array, Object };
  using Member = std::pair<std::string, Value>;

  Value() = default;  // null
  static Value null() { return Value(); }
  static Value boolean(bool b);
  static Value uint(std::uint64_t u);
  static Value neg_int(std::int64_t i);  // only for values below zero
  static Value number(double d);         // a float, kept as written
  static Value string(std::string s);
  static Value array(std::vector<Value> items);
  // Members are sorted by key in byte order; of equal keys the later one wins.
  static Value object(std::vector<Member> members);

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::Null; }
  bool as_bool() const { return bool_; }
  std::uint64_t as_uint() const { return uint_; }
  std::int64_t as_neg_int() const { return int_; }
  double as_float() const { return float_; }
  const std::string& as_string() const { return str_; }
  const std::vector<Value>& items() const { return items_; }
  const std::vector<Member>& members() const { return members_; }

  // The member under key, or nullptr when this is no object or has no such key.
  const Value* find(std::string_view key) const;

 private:
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  std::uint64_t uint_ = 0;
  std::int64_t int_ = 0;
  double float_ = 0.0;
  std::string str_;
  std::vector<Value> items_;
  std::vector<Member> members_;
};

// Parses one whole JSON text (whitespace around it allowed) into a value.
Result<Value> parse(std::string_view text);

// Appends the value compactly; floats in the record float format.
void write_value(const Value& value, std::string& out);

}  // namespace valving::json
