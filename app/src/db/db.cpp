#include "db/db.h"

#include <sqlite3.h>

#include <cstring>

#include "db/schema.h"

namespace vorrel::db {

Connection::~Connection() {
  if (handle_ != nullptr) sqlite3_close_v2(handle_);
}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) sqlite3_close_v2(handle_);
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

namespace {

// Runs one pragma or batch; on failure copies the message before anything
// else can overwrite it.
bool exec(sqlite3* handle, const char* sql, std::string* error) {
  char* message = nullptr;
  int rc = sqlite3_exec(handle, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return true;
  if (error != nullptr) *error = message != nullptr ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return false;
}

}  // namespace

std::unique_ptr<Connection> open(const std::string& path, std::string* error) {
  // A path with a NUL inside would silently name another file.
  if (path.find('\0') != std::string::npos) {
    if (error != nullptr) *error = "path contains a NUL character";
    return nullptr;
  }
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  // The connection owns the handle from here on, also on failure.
  auto conn = std::make_unique<Connection>(raw);
  if (rc != SQLITE_OK) {
    if (error != nullptr) *error = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return nullptr;
  }
  sqlite3_extended_result_codes(raw, 1);
  rc = sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  if (rc != SQLITE_OK) {
    if (error != nullptr) *error = sqlite3_errmsg(raw);
    return nullptr;
  }
  const std::string schema(kSchema);
  if (!exec(raw, "PRAGMA journal_mode = WAL", error) || !exec(raw, "PRAGMA foreign_keys = ON", error) ||
      !exec(raw, schema.c_str(), error)) {
    return nullptr;
  }
  return conn;
}

}  // namespace vorrel::db
