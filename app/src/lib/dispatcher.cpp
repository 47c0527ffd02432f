#include "lib/dispatcher.h"

#include "lib/command_table.h"

namespace vorrel {

InvokeOutcome dispatch(AppState* state, std::string_view name, const valving::json::Value& payload) {
  for (const CommandEntry& entry : command_table()) {
    if (entry.name != name) continue;
    if (entry.needs_state && state == nullptr)
      return {InvokeOutcome::Status::error, "application state is not available"};
    return entry.handle(state, Args(entry.name, payload));
  }
  return {InvokeOutcome::Status::not_handled, {}};
}

}  // namespace vorrel
