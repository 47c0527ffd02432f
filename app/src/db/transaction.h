#pragma once
// One write transaction on the connection, begun with BEGIN IMMEDIATE: the
// file's write lock is taken at once, so what is read inside it cannot be
// changed by another process before the commit.
#include "db/db.h"
#include "db/outcome.h"

namespace vorrel::db {

class WriteTransaction {
 public:
  // Waits for another writer up to the busy timeout, like any write.
  static Outcome<WriteTransaction> begin(Connection& conn);

  WriteTransaction(WriteTransaction&& other) noexcept : conn_(other.conn_) { other.conn_ = nullptr; }
  WriteTransaction& operator=(WriteTransaction&&) = delete;
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;
  // Rolls back what was not committed.
  ~WriteTransaction();

  Status commit();

 private:
  explicit WriteTransaction(Connection& conn) : conn_(&conn) {}
  Connection* conn_;  // null once committed or rolled back
};

}  // namespace vorrel::db
