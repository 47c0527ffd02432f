#pragma once
// Failures as values at the back end's edges: a result, or the message that
// is shown to the user unchanged.
#include <string>
#include <utility>
#include <variant>

namespace vorrel {

struct Failure {
  std::string message;
};

struct Unit {};

template <class T>
class [[nodiscard]] Outcome {
 public:
  Outcome(T value) : v_(std::move(value)) {}
  Outcome(Failure failure) : v_(std::move(failure)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  const Failure& failure() const { return std::get<1>(v_); }
  const std::string& message() const { return std::get<1>(v_).message; }

 private:
  std::variant<T, Failure> v_;
};

using Status = Outcome<Unit>;

inline Status ok_status() { return Unit{}; }

}  // namespace vorrel
