#pragma once
// The command handler: matches one of the 20 command names, reads its
// arguments from the payload, runs the command and writes its reply.
#include <string>
#include <string_view>

#include "json/value.h"
#include "lib/app_state.h"

namespace vorrel {

struct InvokeOutcome {
  enum class Status { ok, error, not_handled } status;
  // ok: the reply as JSON text; error: the rejection message (to be sent as
  // a JSON string); not_handled: empty.
  std::string text;
};

// state may be null only for identity_calibration, which needs none; any
// other command without it ends the process.
InvokeOutcome dispatch(AppState* state, std::string_view name, const valving::json::Value& payload);

}  // namespace vorrel
