#pragma once
// The application state every command receives: the one database
// connection, and the lock that lets only one command use it at a time.
#include <memory>
#include <mutex>
#include <utility>

#include "db/db.h"

namespace vorrel {

struct AppState {
  explicit AppState(std::unique_ptr<db::Connection> c) : conn(std::move(c)) {}

  std::mutex lock;                      // held by a command for its whole run
  std::unique_ptr<db::Connection> conn;  // open for the life of the process
};

}  // namespace vorrel
