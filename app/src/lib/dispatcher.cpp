#include "lib/dispatcher.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "lib/command_table.h"

namespace vorrel {

namespace {

// Commands are served only after the setup step registered the state; a
// call without it is a broken start-up, not something to tell the page.
[[noreturn]] void state_missing(std::string_view name) {
  const std::string line = "command " + std::string(name) + ": the application state is not registered\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  std::abort();
}

}  // namespace

InvokeOutcome dispatch(AppState* state, std::string_view name, const valving::json::Value& payload) {
  for (const CommandEntry& entry : command_table()) {
    if (entry.name != name) continue;
    if (entry.needs_state && state == nullptr) state_missing(entry.name);
    return entry.handle(state, Args(entry.name, payload));
  }
  return {InvokeOutcome::Status::not_handled, {}};
}

}  // namespace vorrel
