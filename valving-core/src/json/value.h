#pragma once
// A parsed JSON value: the form in which command arguments arrive.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/error.h"

namespace valving::json {

// A node holds one kind at a time: 16 bytes, with a string, an array or an
// object behind one pointer (none at all while it is empty). A request of
// millions of numbers thus costs a small multiple of its text, not a node
// of every kind per number.
class Value {
 public:
  enum class Kind : std::uint8_t { Null, Bool, UInt, NegInt, Float, String, Array, Object };
  using Member = std::pair<std::string, Value>;

  Value() noexcept {}  // null
  static Value null() { return Value(); }
  static Value boolean(bool b);
  static Value uint(std::uint64_t u);
  static Value neg_int(std::int64_t i);  // only for values below zero
  static Value number(double d);         // a float, kept as written
  static Value string(std::string s);
  static Value array(std::vector<Value> items);
  // Members are sorted by key in byte order; of equal keys the later one wins.
  static Value object(std::vector<Member> members);

  Value(const Value& other);
  Value(Value&& other) noexcept : kind_(other.kind_), bits_(other.bits_) { other.kind_ = Kind::Null; }
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value() { release(); }

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::Null; }
  // Each accessor answers the zero or empty value for a node of another kind.
  bool as_bool() const { return kind_ == Kind::Bool && bits_.b; }
  std::uint64_t as_uint() const { return kind_ == Kind::UInt ? bits_.u : 0; }
  std::int64_t as_neg_int() const { return kind_ == Kind::NegInt ? bits_.i : 0; }
  double as_float() const { return kind_ == Kind::Float ? bits_.d : 0.0; }
  const std::string& as_string() const;
  const std::vector<Value>& items() const;
  const std::vector<Member>& members() const;

  // The member under key, or nullptr when this is no object or has no such key.
  const Value* find(std::string_view key) const;

 private:
  union Bits {
    bool b;
    std::uint64_t u = 0;
    std::int64_t i;
    double d;
    std::string* str;             // String; null while empty
    std::vector<Value>* items;    // Array; null while empty
    std::vector<Member>* members; // Object; null while empty
  };
  void release() noexcept;

  Kind kind_ = Kind::Null;
  Bits bits_;
};

// Parses one whole JSON text (whitespace around it allowed) into a value.
Result<Value> parse(std::string_view text);

// Appends the value compactly; floats in the record float format.
void write_value(const Value& value, std::string& out);

}  // namespace valving::json
