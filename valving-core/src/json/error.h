#pragma once
// Reader errors as values: the message, and where reading stopped in a text.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace valving::json {

struct Error {
  std::string message;      // e.g. "missing field `id`"
  bool has_position = false;
  std::size_t line = 0;     // from 1; only with has_position
  std::size_t column = 0;   // bytes into the line where reading stopped

  // The message, plus " at line L column C" for a text source.
  std::string display() const;
};

// A record or the error that stopped its reading; never both, never a partial record.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Error error) : v_(std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

}  // namespace valving::json
