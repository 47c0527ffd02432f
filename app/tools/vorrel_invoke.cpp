// Runs commands against a database file from the command line: one JSON
// request per input line, {"cmd": NAME, "args": VALUE}, one answer line per
// request, {"ok": REPLY} or {"err": TEXT}.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "db/db.h"
#include "json/value.h"
#include "json/writer.h"
#include "lib/app_state.h"
#include "lib/dispatcher.h"

namespace {

namespace json = valving::json;

// The message is JSON-escaped by write_string, and the flush lets a reader waiting on each line
// see the answer at once.
void answer_error(const std::string& message) {
  std::string line = "{\"err\":";
  json::write_string(line, message);
  line.append("}\n");
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

// The reply is already JSON text, so it is inserted as is.
void answer_ok(const std::string& reply) {
  std::string line = "{\"ok\":";
  line.append(reply).append("}\n");
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

// Bad JSON, a non-object or a missing string cmd each get an error line; the read loop goes on.
void handle(vorrel::AppState& state, const std::string& line) {
  auto request = json::parse(line);
  if (!request) {
    answer_error("request is not JSON: " + request.error().display());
    return;
  }
  const json::Value& req = request.value();
  const json::Value* cmd = req.find("cmd");
  if (req.kind() != json::Value::Kind::Object || cmd == nullptr || cmd->kind() != json::Value::Kind::String) {
    answer_error("request must be an object with a string member \"cmd\"");
    return;
  }
  const json::Value* args = req.find("args");
  // Without args, dispatch gets a default-constructed Value.
  const json::Value none;
  const auto outcome = vorrel::dispatch(&state, cmd->as_string(), args != nullptr ? *args : none);
  switch (outcome.status) {
    case vorrel::InvokeOutcome::Status::ok: answer_ok(outcome.text); break;
    case vorrel::InvokeOutcome::Status::error: answer_error(outcome.text); break;
    // not_handled becomes an error naming the command.
    case vorrel::InvokeOutcome::Status::not_handled: answer_error("command " + cmd->as_string() + " not found"); break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  for (int i = 1; i < argc; ++i) {
    // --db takes the next argument; a later --db wins, and other arguments are ignored.
    if (std::strcmp(argv[i], "--db") == 0 && i + 1 < argc) path = argv[++i];
  }
  if (path.empty()) {
    std::fprintf(stderr, "usage: vorrel-invoke --db PATH < requests.jsonl\n");
    // Exit 2 for usage, 1 when the database cannot be opened.
    return 2;
  }
  std::string error;
  auto conn = vorrel::db::open(path, &error);
  if (conn == nullptr) {
    std::fprintf(stderr, "open database: %s\n", error.c_str());
    return 1;
  }
  vorrel::AppState state(std::move(conn));
  std::string line;
  while (std::getline(std::cin, line)) {
    // Lines of only spaces, tabs or CR get no answer.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    handle(state, line);
  }
  return 0;
}
