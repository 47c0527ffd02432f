#pragma once
// Reader errors as values: the message, and where reading stopped in a text.
#include <cstddef>
#include <string>

#include "result.h"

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
using Result = valving::Result<T, Error>;

}  // namespace valving::json
