#pragma once
// The application shell as the program sees it: a builder taking a setup
// hook and a command handler, the running application with its state
// registry and path resolver, and the event loop. Nothing here names the
// web view behind it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/context.h"
#include "shell/paths.h"
#include "shell/state_registry.h"

namespace vorrel::shell {

class App {
 public:
  explicit App(Context context)
      : context_(std::move(context)), paths_(context_.config.identifier) {}
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  template <class T>
  bool manage(std::unique_ptr<T> value) {
    return state_.manage(std::move(value));
  }
  template <class T>
  T* state() const {
    return state_.get<T>();
  }
  const PathResolver& path() const { return paths_; }
  const Context& context() const { return context_; }

 private:
  Context context_;
  PathResolver paths_;
  StateRegistry state_;
};

// One call of an application command from the page.
struct Invoke {
  App& app;
  std::string_view name;
  std::string_view payload;  // the argument object as JSON text
};

// How a handled call is answered: ok with the reply as JSON text, or
// rejected with a JSON value (normally a string holding the message).
struct InvokeReply {
  bool ok = true;
  std::string json;
};

// Called once when the event loop is ready, after the windows exist and
// before any command is served. An error ends the process.
using SetupHook = std::function<std::optional<std::string>(App&)>;
// Answers a call, or gives it back (nullopt) when it names no command of
// the program; the shell then rejects it as not found.
using CommandHandler = std::function<std::optional<InvokeReply>(const Invoke&)>;

class Builder {
 public:
  static Builder default_builder() { return Builder(); }

  Builder& setup(SetupHook hook) {
    setup_ = std::move(hook);
    return *this;
  }
  Builder& invoke_handler(CommandHandler handler) {
    handler_ = std::move(handler);
    return *this;
  }

  // Builds the application and runs its event loop. Does not return while
  // the application runs: the process ends when the loop does. Returns the
  // error when the application cannot be built. argv holds the process's
  // arguments, of which the shell reads "--automation": let a WebDriver
  // session drive the window; and "--drawing=software" or "--drawing=gl":
  // draw one way on any machine, for benchmarks that compare the two.
  std::string run(Context context, int argc, char** argv);

  const SetupHook& setup_hook() const { return setup_; }
  const CommandHandler& handler() const { return handler_; }

 private:
  Builder() = default;
  SetupHook setup_;
  CommandHandler handler_;
};

// The text of the shell's rejection of a name that nothing handles.
std::string not_found_message(std::string_view name);

// name as a JSON string.
std::string json_quote(std::string_view text);

}  // namespace vorrel::shell
