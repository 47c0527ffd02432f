#pragma once
// How a record declares its JSON form: once, as a table, read by the
// generic writer and both readers (codec.h). A key, once written to a
// user's database, never changes.
//
//   template <> struct Record<Shim> {
//     static constexpr std::string_view name = "Shim";   // "struct Shim"
//     static constexpr auto fields() {
//       return std::tuple{field("od_m", &Shim::od_m), ..., field("role", &Shim::role)};
//     }
//   };
//
// Unit enumerations name their variants in declaration order:
//
//   template <> struct Enum<ShimRole> {
//     static constexpr std::array<std::string_view, 5> names = {"face", ...};
//   };
//
// Enumerations with data are a struct holding `std::variant<...> value`;
// they list one entry per alternative, in the variant's order:
//
//   template <> struct Variants<MotionRatioInput> {
//     static constexpr std::string_view name = "MotionRatioInput";
//     static constexpr auto alternatives() {
//       return std::tuple{newtype_variant("Direct", &MotionRatioInput::Direct::ratio),
//                         struct_variant<MotionRatioInput::Angle>("Angle")};
//     }
//   };
//
// A struct variant's payload type has its own Record<> for its fields (its
// `name` is not used: the descriptions say "struct variant E::V").
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>

namespace valving::json {

template <class T>
struct Record;  // specialised per record
template <class T>
struct Enum;  // specialised per unit enumeration
template <class T>
struct Variants;  // specialised per enumeration with data

enum class Presence : unsigned char {
  required,   // a missing key is "missing field"
  optional,   // std::optional member: missing or null is no value
  defaulted,  // missing keeps the member's default-initialised value
};

template <class C, class M>
struct Field {
  std::string_view key;
  M C::*member;
  Presence presence;
};

template <class T>
inline constexpr bool is_optional_v = false;
template <class T>
inline constexpr bool is_optional_v<std::optional<T>> = true;

// A required field, or an optional one when the member is std::optional.
template <class C, class M>
constexpr Field<C, M> field(std::string_view key, M C::*member) {
  return {key, member, is_optional_v<M> ? Presence::optional : Presence::required};
}

// A field that may be left out: it then keeps the record's default value.
template <class C, class M>
constexpr Field<C, M> defaulted(std::string_view key, M C::*member) {
  return {key, member, Presence::defaulted};
}

template <class A>
struct StructVariant {
  using payload = A;
  std::string_view name;
};

template <class A, class M>
struct NewtypeVariant {
  using payload = A;
  std::string_view name;
  M A::*member;
};

template <class X>
inline constexpr bool is_struct_variant_v = false;
template <class A>
inline constexpr bool is_struct_variant_v<StructVariant<A>> = true;

template <class A>
constexpr StructVariant<A> struct_variant(std::string_view name) {
  return {name};
}

template <class A, class M>
constexpr NewtypeVariant<A, M> newtype_variant(std::string_view name, M A::*member) {
  return {name, member};
}

}  // namespace valving::json
