#pragma once
// Failures as values at the back end's edges: a result, or the message that
// is shown to the user unchanged.
#include <string>

#include "result.h"

namespace vorrel {

struct Failure {
  std::string message;
};

struct Unit {};

template <class T>
using Outcome = valving::Result<T, Failure>;

using Status = Outcome<Unit>;

inline Status ok_status() { return Unit{}; }

}  // namespace vorrel
