/*
 * Codec<T> is picked per type at compile time and offers a write, which appends compact JSON to a
 * string, and two reads that mirror each other. One read pulls tokens from a TextReader and
 * reports errors through its fail_* calls; the other walks a parsed Value and fills an Error whose
 * has_position is cleared. Records go through RecordForm, which maps keys to member pointers,
 * tracks seen fields in a 64-bit mask and accepts an object or a positional array. Unit
 * enumerations map names to enumerator indices, and data enumerations wrap their payload in a
 * single-key object. Readers call enter() before a container's contents and leave() after them.
 */
#pragma once
// The generic writer and readers behind every record's JSON form. A record
// declares its table once (schema.h); this code turns it into compact text,
// reads it straight from text (no tree) and reads it from a parsed value.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "json/error.h"
#include "json/messages.h"
#include "json/schema.h"
#include "json/text_reader.h"
#include "json/value.h"
#include "json/writer.h"

namespace valving::json {

// Declared ahead so that Codec below can name them before they are defined.
template <class T>
struct RecordCodec;
template <class T>
struct UnitEnumCodec;
template <class T>
struct DataEnumCodec;

// These concepts drive Codec's choice: a Record table wins over an Enum table, and any other type
// falls to DataEnumCodec, which only compiles when Variants<T> exists.
template <class T>
concept IsRecord = requires { Record<T>::fields(); };
template <class T>
concept IsUnitEnum = requires { Enum<T>::names; };
template <class T>
concept IsDataEnum = requires { Variants<T>::alternatives(); };

// Records and enumerations pick their codec by what they declare; the
// primitives and containers below specialise Codec directly.
template <class T>
struct Codec : std::conditional_t<IsRecord<T>, RecordCodec<T>,
                                  std::conditional_t<IsUnitEnum<T>, UnitEnumCodec<T>, DataEnumCodec<T>>> {};

namespace detail {

// Used on the parsed-value path, where a Value carries no text offset, so has_position is cleared;
// it returns false so callers can return it directly.
inline bool fail(Error& err, std::string message) {
  err.message = std::move(message);
  err.has_position = false;
  return false;
}

// How a parsed value is named in invalid-type messages.
std::string describe(const Value& v);

// Reported wherever a value was expected but the text had ended.
inline bool eof_value(TextReader& r) { return r.fail_peek("EOF while parsing a value"); }

// Only '-' or a digit may start a number here, so text such as "+1" or ".5" falls to the
// invalid-type branch.
inline bool is_number_start(int c) { return c == '-' || (c >= '0' && c <= '9'); }

// What a record reader expects, spelled out only when an error needs it:
// "struct Name", or "struct variant Enum::Name" for a variant's fields.
struct Description {
  std::string_view enum_name;  // empty for a record
  std::string_view name;
  std::string text() const;
};

// Reads an enumeration's variant name from text: a bare string, or the key
// of the one-member object form (object = true; '{' consumed, the colon not).
bool read_variant_name(TextReader& r, std::string_view& name, std::string& scratch, bool& object);
// After an enumeration's payload in text: the closing brace.
bool close_variant_object(TextReader& r);

// A linear scan returning the first matching index, or -1; for unit enumerations that index
// becomes the enumerator value.
template <class Names>
int find_name(const Names& names, std::string_view key) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == key) return static_cast<int>(i);
  return -1;
}

// Calls f(std::integral_constant<size_t, I>) for the I equal to idx, giving
// its result; false when no I in [0, N) matches. Field and variant tables
// dispatch a runtime index to compile-time members through it.
template <std::size_t N, class F>
bool at_index(int idx, F&& f) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    bool ok = false;
    (void)((idx == static_cast<int>(I) ? (ok = f(std::integral_constant<std::size_t, I>{}), true) : false) ||
           ...);
    return ok;
  }(std::make_index_sequence<N>{});
}

// Reads an unsigned integer of at most `max`, named `expected` in errors.
bool read_unsigned_text(TextReader& r, std::uint64_t max, std::string_view expected,
                        std::uint64_t& out);
bool read_unsigned_value(const Value& v, std::uint64_t max, std::string_view expected,
                         std::uint64_t& out, Error& err);

}  // namespace detail

// ---- primitives ----------------------------------------------------------

template <>
struct Codec<double> {
  static void write(std::string& out, double v) { write_f64(out, v); }
  static bool read(TextReader& r, double& out) {
    const int c = r.peek_ws();
    if (c == TextReader::kEnd) return detail::eof_value(r);
    // Any number token is taken, integer or fractional, and turned into a double.
    if (!detail::is_number_start(c)) return r.fail_invalid_type("f64");
    Number n;
    if (!r.parse_number(n)) return false;
    out = n.as_double();
    return true;
  }
  static bool read(const Value& v, double& out, Error& err) {
    switch (v.kind()) {
      // Integers become doubles; values above 2^53 may round in this cast.
      case Value::Kind::UInt: out = static_cast<double>(v.as_uint()); return true;
      case Value::Kind::NegInt: out = static_cast<double>(v.as_neg_int()); return true;
      case Value::Kind::Float: out = v.as_float(); return true;
      default: return detail::fail(err, msg::invalid_type(detail::describe(v), "f64"));
    }
  }
};

template <class U>
struct UnsignedCodec {
  // The label used in error messages, such as "u8" for std::uint8_t.
  static constexpr std::string_view name = sizeof(U) == 1 ? "u8" : sizeof(U) == 4 ? "u32" : "u64";
  static void write(std::string& out, U v) { write_u64(out, v); }
  static bool read(TextReader& r, U& out) {
    std::uint64_t u = 0;
    // Both reads go through a uint64_t checked against U's maximum, so the narrowing cast after it
    // keeps the value; for u32, 4294967296 is rejected as an invalid value.
    if (!detail::read_unsigned_text(r, std::numeric_limits<U>::max(), name, u)) return false;
    out = static_cast<U>(u);
    return true;
  }
  static bool read(const Value& v, U& out, Error& err) {
    std::uint64_t u = 0;
    if (!detail::read_unsigned_value(v, std::numeric_limits<U>::max(), name, u, err)) return false;
    out = static_cast<U>(u);
    return true;
  }
};

template <>
struct Codec<std::uint8_t> : UnsignedCodec<std::uint8_t> {};
template <>
struct Codec<std::uint32_t> : UnsignedCodec<std::uint32_t> {};
template <>
struct Codec<std::uint64_t> : UnsignedCodec<std::uint64_t> {};

template <>
struct Codec<bool> {
  static void write(std::string& out, bool v) { write_bool(out, v); }
  static bool read(TextReader& r, bool& out) {
    const int c = r.peek_ws();
    if (c == TextReader::kEnd) return detail::eof_value(r);
    // The first letter is consumed and sets the value; parse_ident is then given the remaining
    // letters to match.
    if (c == 't' || c == 'f') {
      r.bump();
      out = c == 't';
      return r.parse_ident(out ? "rue" : "alse");
    }
    return r.fail_invalid_type("a boolean");
  }
  static bool read(const Value& v, bool& out, Error& err) {
    if (v.kind() != Value::Kind::Bool)
      return detail::fail(err, msg::invalid_type(detail::describe(v), "a boolean"));
    out = v.as_bool();
    return true;
  }
};

template <>
struct Codec<std::string> {
  static void write(std::string& out, const std::string& v) { write_string(out, v); }
  static bool read(TextReader& r, std::string& out) {
    const int c = r.peek_ws();
    if (c == TextReader::kEnd) return detail::eof_value(r);
    if (c != '"') return r.fail_invalid_type("a string");
    // The opening quote is consumed here, so parse_string starts inside the string.
    r.bump();
    return r.parse_string(out);
  }
  static bool read(const Value& v, std::string& out, Error& err) {
    if (v.kind() != Value::Kind::String)
      return detail::fail(err, msg::invalid_type(detail::describe(v), "a string"));
    out = v.as_string();
    return true;
  }
};

// ---- containers ----------------------------------------------------------

template <class T>
struct Codec<std::vector<T>> {
  static void write(std::string& out, const std::vector<T>& v) {
    out.push_back('[');
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out.push_back(',');
      Codec<T>::write(out, v[i]);
    }
    out.push_back(']');
  }
  // Elements are appended; out is not cleared first.
  static bool read(TextReader& r, std::vector<T>& out) {
    const int c = r.peek_ws();
    if (c == TextReader::kEnd) return detail::eof_value(r);
    if (c != '[') return r.fail_invalid_type("a sequence");
    // Between enter() and leave(); any error returns at once without calling leave().
    if (!r.enter()) return false;
    r.bump();
    bool first = true, has = false;
    for (;;) {
      // seq_next is told through first whether a separator is due and sets has when another
      // element follows; the loop ends when none does.
      if (!r.seq_next(first, has)) return false;
      if (!has) break;
      // The element is default-built in place and then read, so a failed read leaves a partly
      // filled element at the back.
      out.emplace_back();
      if (!Codec<T>::read(r, out.back())) return false;
    }
    r.leave();
    return r.seq_end();
  }
  static bool read(const Value& v, std::vector<T>& out, Error& err) {
    if (v.kind() != Value::Kind::Array)
      return detail::fail(err, msg::invalid_type(detail::describe(v), "a sequence"));
    out.reserve(v.items().size());
    for (const Value& item : v.items()) {
      out.emplace_back();
      if (!Codec<T>::read(item, out.back(), err)) return false;
    }
    return true;
  }
};

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
  // For N = 4 this reads "an array of length 4".
  static std::string expected() { return "an array of length " + std::to_string(N); }
  static void write(std::string& out, const std::array<T, N>& v) {
    out.push_back('[');
    for (std::size_t i = 0; i < N; ++i) {
      if (i) out.push_back(',');
      Codec<T>::write(out, v[i]);
    }
    out.push_back(']');
  }
  static bool read(TextReader& r, std::array<T, N>& out) {
    const int c = r.peek_ws();
    if (c == TextReader::kEnd) return detail::eof_value(r);
    if (c != '[') return r.fail_invalid_type(expected());
    if (!r.enter()) return false;
    r.bump();
    bool first = true, has = false;
    for (std::size_t i = 0; i < N; ++i) {
      if (!r.seq_next(first, has)) return false;
      // Too few elements fail with the count read so far: two of four gives an invalid length of
      // 2.
      if (!has) return r.fail_here(msg::invalid_length(i, expected()));
      if (!Codec<T>::read(r, out[i])) return false;
    }
    r.leave();
    return r.seq_end();
  }
  static bool read(const Value& v, std::array<T, N>& out, Error& err) {
    if (v.kind() != Value::Kind::Array)
      return detail::fail(err, msg::invalid_type(detail::describe(v), expected()));
    const auto& items = v.items();
    for (std::size_t i = 0; i < N; ++i) {
      // The parsed-value path reports the total item count, not the index.
      if (i >= items.size()) return detail::fail(err, msg::invalid_length(items.size(), expected()));
      if (!Codec<T>::read(items[i], out[i], err)) return false;
    }
    // Extra items fail only after the first N are read, with "fewer elements in array" as the
    // expected text.
    if (items.size() > N)
      return detail::fail(err, msg::invalid_length(items.size(), "fewer elements in array"));
    return true;
  }
};

template <class T>
struct Codec<std::optional<T>> {
  static void write(std::string& out, const std::optional<T>& v) {
    // An empty optional is written as null, which read turns back into an empty optional.
    if (v) Codec<T>::write(out, *v);
    else out.append("null");
  }
  static bool read(TextReader& r, std::optional<T>& out) {
    // A leading 'n' is taken as null; anything else is read as T into an engaged optional, which a
    // failed read leaves engaged.
    if (r.peek_ws() == 'n') {
      r.bump();
      out.reset();
      return r.parse_ident("ull");
    }
    return Codec<T>::read(r, out.emplace());
  }
  static bool read(const Value& v, std::optional<T>& out, Error& err) {
    if (v.is_null()) {
      out.reset();
      return true;
    }
    return Codec<T>::read(v, out.emplace(), err);
  }
};

// ---- records -------------------------------------------------------------

// A record's field table, walked at compile time. `Payload` is the record
// type (or a struct variant's payload type).
template <class T>
struct RecordForm {
  // The field descriptors from fields(), each carrying a key, a member pointer and a presence.
  static constexpr auto kFields = Record<T>::fields();
  static constexpr std::size_t kCount = std::tuple_size_v<decltype(kFields)>;
  static_assert(kCount <= 64, "the seen-set is one 64-bit mask");
  using Indices = std::make_index_sequence<kCount>;

  template <std::size_t I>
  using MemberType = std::remove_cvref_t<decltype(std::declval<T&>().*(std::get<I>(kFields).member))>;

  static void write(std::string& out, const T& v) { write_fields(out, v, Indices{}); }

  // At '{' or '[' (not consumed), else the invalid-type error naming `description`.
  static bool read(TextReader& r, T& out, const detail::Description& description) {
    const int c = r.peek_ws();
    if (c == TextReader::kEnd) return detail::eof_value(r);
    if (c == '{') {
      if (!r.enter()) return false;
      r.bump();
      return read_object(r, out);
    }
    if (c == '[') {
      if (!r.enter()) return false;
      r.bump();
      return read_array(r, out, description);
    }
    // The description text is built only here, when an error needs it.
    return r.fail_invalid_type(description.text());
  }

  // object_only: a struct variant's fields, which a parsed value must name.
  static bool read(const Value& v, T& out, Error& err, const detail::Description& description,
                   bool object_only = false) {
    if (v.kind() == Value::Kind::Object) return read_object(v, out, err);
    if (v.kind() == Value::Kind::Array && !object_only) return read_array(v, out, err, description);
    // A number where a Shim is expected fails as an invalid type naming "struct Shim"; with
    // object_only the expected text is only "struct variant".
    return detail::fail(err, msg::invalid_type(detail::describe(v), object_only ? "struct variant" : description.text()));
  }

 private:
  template <std::size_t... I>
  static void write_fields(std::string& out, const T& v, std::index_sequence<I...>) {
    out.push_back('{');
    (write_field<I>(out, v), ...);
    out.push_back('}');
  }
  template <std::size_t I>
  static void write_field(std::string& out, const T& v) {
    // A comma goes before every field but the first, and keys come out in fields() order.
    if constexpr (I > 0) out.push_back(',');
    constexpr auto f = std::get<I>(kFields);
    write_string(out, f.key);
    out.push_back(':');
    // Nested records, vectors, optionals and enumerations recurse through their own Codec.
    Codec<MemberType<I>>::write(out, v.*(f.member));
  }

  template <std::size_t... I>
  static int index_of(std::string_view key, std::index_sequence<I...>) {
    int idx = -1;
    (void)((key == std::get<I>(kFields).key ? (idx = static_cast<int>(I), true) : false) || ...);
    return idx;
  }

  template <std::size_t I>
  static bool read_one(TextReader& r, T& out) {
    return Codec<MemberType<I>>::read(r, out.*(std::get<I>(kFields).member));
  }
  template <std::size_t I>
  static bool read_one(const Value& v, T& out, Error& err) {
    return Codec<MemberType<I>>::read(v, out.*(std::get<I>(kFields).member), err);
  }
  static bool read_at(TextReader& r, T& out, int idx) {
    return detail::at_index<kCount>(idx, [&](auto i) { return read_one<i()>(r, out); });
  }
  static bool read_at(const Value& v, T& out, Error& err, int idx) {
    return detail::at_index<kCount>(idx, [&](auto i) { return read_one<i()>(v, out, err); });
  }

  static Presence presence_of(std::size_t idx) { return presence_at(idx, Indices{}); }
  template <std::size_t... I>
  static Presence presence_at(std::size_t idx, std::index_sequence<I...>) {
    // Built once per record type and indexed by field position; idx must be below kCount.
    static constexpr Presence kPresence[] = {std::get<I>(kFields).presence...};
    return kPresence[idx];
  }
  static std::string_view key_of(std::size_t idx) { return key_at(idx, Indices{}); }
  template <std::size_t... I>
  static std::string_view key_at(std::size_t idx, std::index_sequence<I...>) {
    static constexpr std::string_view kKeys[] = {std::get<I>(kFields).key...};
    return kKeys[idx];
  }

  // The first missing required field in declaration order, or -1.
  static int first_missing(std::uint64_t seen) {
    // With only od_m and id_m seen, seen is 0b11 and the result is 2 (thickness_m) if that field
    // is required.
    for (std::size_t i = 0; i < kCount; ++i)
      if (!((seen >> i) & 1u) && presence_of(i) == Presence::required) return static_cast<int>(i);
    return -1;
  }

  static bool read_object(TextReader& r, T& out) {
    std::uint64_t seen = 0;
    std::string scratch;
    bool first = true, has = false;
    for (;;) {
      std::string_view key;
      if (!r.map_next_key(first, has, key, scratch)) return false;
      if (!has) break;
      const int idx = index_of(key, Indices{});
      // An unknown key is not an error: its colon and value are consumed and dropped.
      if (idx < 0) {
        if (!r.map_colon() || !r.skip_value()) return false;
        continue;
      }
      const std::uint64_t bit = std::uint64_t{1} << idx;
      // A known key given twice fails as a duplicate field.
      if (seen & bit) return r.fail_here(msg::duplicate_field(key));
      seen |= bit;
      if (!r.map_colon() || !read_at(r, out, idx)) return false;
    }
    r.leave();
    if (!r.map_end()) return false;
    // Missing required fields are checked only after the whole object, closing brace included, has
    // been read.
    if (const int missing = first_missing(seen); missing >= 0)
      return r.fail_here(msg::missing_field(key_of(static_cast<std::size_t>(missing))));
    return true;
  }

  static bool read_array(TextReader& r, T& out, const detail::Description& description) {
    bool first = true, has = false;
    for (std::size_t i = 0; i < kCount; ++i) {
      if (!r.seq_next(first, has)) return false;
      if (!has) {
        // A missing trailing field that is defaulted keeps the value out already held; a Vehicle
        // array of ten items keeps its default use_case.
        if (presence_of(i) == Presence::defaulted) continue;
        // A missing required field fails with the number of elements read so far.
        return r.fail_here(msg::invalid_length(i, msg::positional(description.text(), kCount)));
      }
      if (!read_at(r, out, static_cast<int>(i))) return false;
    }
    r.leave();
    return r.seq_end();
  }

  static bool read_object(const Value& v, T& out, Error& err) {
    std::uint64_t seen = 0;
    // Unknown keys are skipped as in text, but a repeated known key is read again over the earlier
    // value, because the mask is only set here and never tested.
    for (const auto& [key, member] : v.members()) {
      const int idx = index_of(key, Indices{});
      if (idx < 0) continue;
      seen |= std::uint64_t{1} << idx;
      if (!read_at(member, out, err, idx)) return false;
    }
    if (const int missing = first_missing(seen); missing >= 0)
      return detail::fail(err, msg::missing_field(key_of(static_cast<std::size_t>(missing))));
    return true;
  }

  static bool read_array(const Value& v, T& out, Error& err, const detail::Description& description) {
    const auto& items = v.items();
    for (std::size_t i = 0; i < kCount; ++i) {
      if (i >= items.size()) {
        // As in the text path, a missing defaulted field keeps its prior value.
        if (presence_of(i) == Presence::defaulted) continue;
        return detail::fail(err, msg::invalid_length(items.size(), msg::positional(description.text(), kCount)));
      }
      if (!read_at(items[i], out, err, static_cast<int>(i))) return false;
    }
    // Extra items fail only after every field has been read.
    if (items.size() > kCount)
      return detail::fail(err, msg::invalid_length(items.size(), "fewer elements in array"));
    return true;
  }
};

template <class T>
struct RecordCodec {
  // The empty enumeration name makes text() read "struct Name".
  static constexpr detail::Description kDescription{{}, Record<T>::name};
  static void write(std::string& out, const T& v) { RecordForm<T>::write(out, v); }
  static bool read(TextReader& r, T& out) { return RecordForm<T>::read(r, out, kDescription); }
  static bool read(const Value& v, T& out, Error& err) {
    return RecordForm<T>::read(v, out, err, kDescription);
  }
};

// ---- enumerations --------------------------------------------------------

template <class T>
struct UnitEnumCodec {
  // Indexed by enumerator value, so enumerators must run 0..N-1 in the order of the names: write
  // indexes by the cast value and read casts the index back.
  static constexpr auto& kNames = Enum<T>::names;

  static void write(std::string& out, T v) { write_string(out, kNames[static_cast<std::size_t>(v)]); }

  static bool read(TextReader& r, T& out) {
    std::string scratch;
    std::string_view name;
    bool object = false;
    // Reads either "clamp" or {"clamp":null}; in the object form the name must be known before the
    // payload is checked.
    if (!detail::read_variant_name(r, name, scratch, object) || !pick(r, name, out)) return false;
    if (!object) return true;
    if (!r.map_colon()) return false;
    const int p = r.peek_ws();
    if (p == TextReader::kEnd) return detail::eof_value(r);
    // Only null is taken as a unit payload.
    if (p != 'n') return r.fail_invalid_type("unit");
    r.bump();
    if (!r.parse_ident("ull")) return false;
    // Pairs with the enter() inside read_variant_name.
    r.leave();
    return detail::close_variant_object(r);
  }

  static bool read(const Value& v, T& out, Error& err) {
    if (v.kind() == Value::Kind::String) return pick(v.as_string(), out, err);
    if (v.kind() == Value::Kind::Object) {
      // The object form must have exactly one member, its key naming the variant.
      if (v.members().size() != 1)
        return detail::fail(err, msg::invalid_value(msg::kUnexpectedMap, "map with a single key"));
      const auto& [key, payload] = v.members().front();
      if (!pick(key, out, err)) return false;
      if (!payload.is_null()) return detail::fail(err, msg::invalid_type(detail::describe(payload), "unit"));
      return true;
    }
    return detail::fail(err, msg::invalid_type(detail::describe(v), "string or map"));
  }

 private:
  static bool pick(TextReader& r, std::string_view name, T& out) {
    const int idx = detail::find_name(kNames, name);
    if (idx < 0) return r.fail_here(msg::unknown_variant(name, kNames));
    out = static_cast<T>(idx);
    return true;
  }
  static bool pick(std::string_view name, T& out, Error& err) {
    const int idx = detail::find_name(kNames, name);
    if (idx < 0) return detail::fail(err, msg::unknown_variant(name, kNames));
    out = static_cast<T>(idx);
    return true;
  }
};

template <class T>
struct DataEnumCodec {
  static constexpr auto kAlts = Variants<T>::alternatives();
  static constexpr std::size_t kCount = std::tuple_size_v<decltype(kAlts)>;
  using Indices = std::make_index_sequence<kCount>;

  static void write(std::string& out, const T& v) {
    write_alt(out, v, Indices{});
  }

  static bool read(TextReader& r, T& out) {
    std::string scratch;
    std::string_view name;
    bool object = false;
    if (!detail::read_variant_name(r, name, scratch, object)) return false;
    const int idx = find(name);
    // The name is looked up before the form is checked, so an unknown bare name fails as an
    // unknown variant.
    if (idx < 0) return r.fail_here(msg::unknown_variant(name, names()));
    // Every alternative carries data, so a bare name cannot be one.
    if (!object) return r.fail_here(msg::invalid_type(msg::kUnexpectedUnitVariant, kind_text(idx)));
    if (!r.map_colon() || !read_payload(r, out, idx)) return false;
    r.leave();
    return detail::close_variant_object(r);
  }

  static bool read(const Value& v, T& out, Error& err) {
    // A string never succeeds here: it is either unknown or a known variant given without its
    // data.
    if (v.kind() == Value::Kind::String) {
      const int idx = find(v.as_string());
      if (idx < 0) return detail::fail(err, msg::unknown_variant(v.as_string(), names()));
      return detail::fail(err, msg::invalid_type(msg::kUnexpectedUnitVariant, kind_text(idx)));
    }
    if (v.kind() == Value::Kind::Object) {
      if (v.members().size() != 1)
        return detail::fail(err, msg::invalid_value(msg::kUnexpectedMap, "map with a single key"));
      const auto& [key, payload] = v.members().front();
      const int idx = find(key);
      if (idx < 0) return detail::fail(err, msg::unknown_variant(key, names()));
      return read_payload(payload, out, err, idx);
    }
    return detail::fail(err, msg::invalid_type(detail::describe(v), "string or map"));
  }

 private:
  template <std::size_t I>
  using Alt = std::remove_cvref_t<decltype(std::get<I>(kAlts))>;
  template <std::size_t I>
  static constexpr bool kIsStruct = is_struct_variant_v<Alt<I>>;

  template <std::size_t... I>
  static std::span<const std::string_view> names_of(std::index_sequence<I...>) {
    // Built once per type; the span returned by names() points into it.
    static constexpr std::string_view kNames[] = {std::get<I>(kAlts).name...};
    return kNames;
  }
  static std::span<const std::string_view> names() { return names_of(Indices{}); }
  static int find(std::string_view name) { return detail::find_name(names(), name); }

  template <std::size_t... I>
  static std::string_view kind_text_of(int idx, std::index_sequence<I...>) {
    static constexpr bool kStruct[] = {kIsStruct<I>...};
    // Picks the kind named when a variant was given without its data.
    return kStruct[idx] ? "struct variant" : "newtype variant";
  }
  static std::string_view kind_text(int idx) { return kind_text_of(idx, Indices{}); }

  // For MassEntry's AxleSplit, text() reads "struct variant MassEntry::AxleSplit".
  template <std::size_t I>
  static constexpr detail::Description kStructDescription{Variants<T>::name, std::get<I>(kAlts).name};

  template <std::size_t... I>
  static void write_alt(std::string& out, const T& v, std::index_sequence<I...>) {
    (void)((v.value.index() == I ? (write_one<I>(out, std::get<I>(v.value)), true) : false) || ...);
  }
  template <std::size_t I, class A>
  static void write_one(std::string& out, const A& alt) {
    out.push_back('{');
    write_string(out, std::get<I>(kAlts).name);
    out.push_back(':');
    if constexpr (kIsStruct<I>) {
      RecordForm<A>::write(out, alt);
    } else {
      using M = std::remove_cvref_t<decltype(alt.*(std::get<I>(kAlts).member))>;
      Codec<M>::write(out, alt.*(std::get<I>(kAlts).member));
    }
    out.push_back('}');
  }

  template <std::size_t I>
  static bool read_one(TextReader& r, T& out) {
    // emplace<I> replaces whatever alternative out held with a default one before reading, so a
    // failed read leaves it partly filled.
    auto& alt = out.value.template emplace<I>();
    if constexpr (kIsStruct<I>) {
      return RecordForm<std::remove_cvref_t<decltype(alt)>>::read(r, alt, kStructDescription<I>);
    } else {
      using M = std::remove_cvref_t<decltype(alt.*(std::get<I>(kAlts).member))>;
      return Codec<M>::read(r, alt.*(std::get<I>(kAlts).member));
    }
  }
  template <std::size_t I>
  static bool read_one(const Value& v, T& out, Error& err) {
    // Same replacement as in the text path; on failure out holds a partly read alternative.
    auto& alt = out.value.template emplace<I>();
    if constexpr (kIsStruct<I>) {
      // A parsed value must give named fields; only text takes the array form.
      return RecordForm<std::remove_cvref_t<decltype(alt)>>::read(v, alt, err, kStructDescription<I>, true);
    } else {
      using M = std::remove_cvref_t<decltype(alt.*(std::get<I>(kAlts).member))>;
      return Codec<M>::read(v, alt.*(std::get<I>(kAlts).member), err);
    }
  }
  static bool read_payload(TextReader& r, T& out, int idx) {
    // idx comes from find and has already been checked non-negative.
    return detail::at_index<kCount>(idx, [&](auto i) { return read_one<i()>(r, out); });
  }
  static bool read_payload(const Value& v, T& out, Error& err, int idx) {
    return detail::at_index<kCount>(idx, [&](auto i) { return read_one<i()>(v, out, err); });
  }
};

// ---- entry points --------------------------------------------------------

template <class T>
void serialize(const T& record, std::string& out) {
  // Appends to out without clearing it.
  Codec<T>::write(out, record);
}

template <class T>
std::string to_json(const T& record) {
  std::string out;
  out.reserve(128);
  Codec<T>::write(out, record);
  return out;
}

// One whole text: the record, with only whitespace around it.
template <class T>
Result<T> from_text(std::string_view text) {
  TextReader r(text);
  // Value-initialised, so any field the text leaves out keeps its default, such as
  // Vehicle::use_case.
  T out{};
  if (!Codec<T>::read(r, out)) return r.error();
  // After the record, only whitespace may remain.
  if (r.peek_ws() != TextReader::kEnd) {
    r.fail_peek("trailing characters");
    return r.error();
  }
  return out;
}

template <class T>
Result<T> from_value(const Value& value) {
  T out{};
  Error err;
  // The returned Error has has_position cleared, since the value has no text offsets.
  if (!Codec<T>::read(value, out, err)) return err;
  return out;
}

}  // namespace valving::json
