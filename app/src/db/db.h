#pragma once
// The one SQLite database of the application: opening it with its settings
// and schema. Rows and their readers are in rows.h.
#include <memory>
#include <string>

struct sqlite3;

namespace vorrel::db {

// Owns one open connection; closing it is the destructor's job.
class Connection {
 public:
  explicit Connection(sqlite3* handle) : handle_(handle) {}
  ~Connection();
  Connection(Connection&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* get() const { return handle_; }

 private:
  sqlite3* handle_ = nullptr;
};

// Milliseconds the connection waits for another process's lock.
inline constexpr int kBusyTimeoutMs = 5000;

// Opens (creating when missing) the database file at path, switches on
// extended result codes, the busy timeout, WAL and foreign keys, and creates
// the missing tables. On failure: nullptr, and *error (when given) holds the
// database's message.
std::unique_ptr<Connection> open(const std::string& path, std::string* error);

}  // namespace vorrel::db
