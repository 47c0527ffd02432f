#include "db/transaction.h"

#include <sqlite3.h>

#include "db/statement.h"

namespace vorrel::db {

Outcome<WriteTransaction> WriteTransaction::begin(Connection& conn) {
  if (Status s = execute(conn.get(), "BEGIN IMMEDIATE", {}); !s) return s.error();
  return WriteTransaction(conn);
}

WriteTransaction::~WriteTransaction() {
  // A failed statement may already have ended the transaction itself.
  if (conn_ != nullptr && sqlite3_get_autocommit(conn_->get()) == 0) {
    sqlite3_exec(conn_->get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

Status WriteTransaction::commit() {
  Status s = execute(conn_->get(), "COMMIT", {});
  // Committed, or left open by the failure for the destructor to roll back.
  if (s) conn_ = nullptr;
  return s;
}

}  // namespace vorrel::db
