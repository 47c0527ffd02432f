#pragma once
// The 20 commands the page can call, with their handlers, in one table.
#include <span>
#include <string_view>

#include "commands/args.h"
#include "lib/dispatcher.h"

namespace vorrel {

struct CommandEntry {
  std::string_view name;
  bool needs_state;  // false only for identity_calibration
  // Reads the arguments in order, runs the command, writes the reply.
  InvokeOutcome (*handle)(AppState* state, const Args& args);
};

std::span<const CommandEntry> command_table();

}  // namespace vorrel
