#include "startup/startup.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "db/db.h"
#include "json/value.h"
#include "lib/app_state.h"
#include "lib/data_dir_lock.h"
#include "lib/dispatcher.h"
#include "shell/embedded_assets.h"
#include "shell/vorrel_context.h"

namespace vorrel {
namespace {

constexpr std::size_t kContextStackBytes = 8u * 1024u * 1024u;

struct ContextJob {
  shell::AssetTable assets;
  std::optional<shell::Context> context;
  std::string error;
};

void* build_context(void* arg) {
  pthread_setname_np(pthread_self(), "gen-app-context");
  auto* job = static_cast<ContextJob*>(arg);
  job->context = shell::build_app_context(std::move(job->assets), &job->error);
  return nullptr;
}

// The context is large to build; it gets a thread with a known stack.
shell::Context build_context_on_thread(shell::AssetTable assets) {
  ContextJob job{std::move(assets), std::nullopt, {}};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  int rc = pthread_attr_setstacksize(&attr, kContextStackBytes);
  pthread_t thread{};
  if (rc == 0) rc = pthread_create(&thread, &attr, build_context, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) fatal("unable to create thread with 8MiB stack", std::strerror(rc));
  pthread_join(thread, nullptr);
  if (!job.context) fatal("failed to create the application context", job.error);
  return std::move(*job.context);
}

// The per-user data directory, created when missing.
std::string app_data_dir(const shell::PathResolver& paths) {
  std::string error;
  std::optional<std::string> dir = paths.app_data_dir(&error);
  if (!dir) fatal("resolve app data dir", error);

  std::error_code ec;
  std::filesystem::create_directories(*dir, ec);
  if (!ec && !std::filesystem::is_directory(*dir, ec) && !ec)
    ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) fatal("create app data dir", ec.message() + " (" + *dir + ")");
  return *dir;
}

// One running application per data directory, settled before a window
// shows or the database is opened: a second start ends here, touching
// nothing. The lock is held until the process ends.
void hold_data_dir(const shell::PathResolver& paths) {
  static DataDirLock lock = DataDirLock::take(app_data_dir(paths));
  switch (lock.state()) {
    case DataDirLock::State::held: return;
    case DataDirLock::State::in_use:
      std::fputs("Vorrel is already running with this data directory\n", stderr);
      std::fflush(stderr);
      std::exit(1);
    case DataDirLock::State::failed: fatal("lock app data dir", lock.error());
  }
}

}  // namespace

void fatal(std::string_view what, std::string_view cause) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(what.size()), what.data(), static_cast<int>(cause.size()),
               cause.data());
  std::fflush(stderr);
  std::exit(101);
}

void run(int argc, char** argv) {
  shell::Builder builder = shell::Builder::default_builder();
  builder.setup(setup_app).invoke_handler(invoke_handler);
  shell::Context context = build_context_on_thread(shell::embedded_assets());
  hold_data_dir(shell::PathResolver(context.config.identifier));
  std::string error = builder.run(std::move(context), argc, argv);
  fatal("error while running Vorrel", error);
}

std::optional<std::string> setup_app(shell::App& app) {
  std::string error;
  std::string path = (std::filesystem::path(app_data_dir(app.path())) / "vorrel.sqlite").string();
  std::unique_ptr<db::Connection> conn = db::open(path, &error);
  if (!conn) fatal("open database", error);

  app.manage(std::make_unique<AppState>(std::move(conn)));
  return std::nullopt;
}

std::optional<shell::InvokeReply> invoke_handler(const shell::Invoke& call) {
  // The bridge sends JSON text; should it ever not parse, the call is read as
  // one without members, so the name is still matched first and
  // identity_calibration still answers.
  valving::json::Result<valving::json::Value> payload = valving::json::parse(call.payload);
  const valving::json::Value none;
  InvokeOutcome out = dispatch(call.app.state<AppState>(), call.name, payload ? payload.value() : none);
  switch (out.status) {
    case InvokeOutcome::Status::ok:
      return shell::InvokeReply{true, std::move(out.text)};
    case InvokeOutcome::Status::error:
      return shell::InvokeReply{false, shell::json_quote(out.text)};
    case InvokeOutcome::Status::not_handled:
      break;
  }
  return std::nullopt;
}

}  // namespace vorrel
