#pragma once
// Process start-up: the shell gets the setup step and the command handler,
// the application context is built on a thread of its own, and the event
// loop runs. Every start-up failure ends the process with status 101; a
// start on a data directory another running application holds ends with
// status 1 before any window shows.
#include <optional>
#include <string>
#include <string_view>

#include "shell/app.h"

namespace vorrel {

// Does not return while the application runs. The arguments go on to the
// shell, which reads its own flags from them.
void run(int argc, char** argv);

// Once, on the event-loop thread before any command: data directory,
// database, AppState. Failures are fatal, so it always answers success.
std::optional<std::string> setup_app(shell::App& app);

// Hands one call of the page to the dispatcher; nullopt for a name that is
// no command of the program.
std::optional<shell::InvokeReply> invoke_handler(const shell::Invoke& call);

// Writes "<what>: <cause>" on standard error and exits with status 101.
[[noreturn]] void fatal(std::string_view what, std::string_view cause);

}  // namespace vorrel
