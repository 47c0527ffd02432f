/*
 * Wraps the SQLite C API for one prepared statement: prepare, bind numbered parameters, step, and
 * read typed columns of the current row. Every failed call becomes a Failure built from the
 * connection's current message. A statement is used in the order prepare, bind, step until done,
 * then reset before it is bound again. The Finalizer releases the handle when the Statement is
 * destroyed.
 */
#include "db/statement.h"

#include <sqlite3.h>

#include <string>
#include <type_traits>

#include "json/utf8.h"

namespace vorrel::db {

void Statement::Finalizer::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

Failure last_error(sqlite3* db) { return Failure{sqlite3_errmsg(db)}; }

Outcome<Statement> Statement::prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  // The explicit byte length means sql need not end in NUL. Only the first statement is compiled,
  // and the unread tail is ignored.
  const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) {
    Failure f = last_error(db);
    // stmt may be null here; finalizing null does nothing.
    sqlite3_finalize(stmt);
    return f;
  }
  // SQLite succeeds without a statement for empty text or text that is only a comment. Treating
  // that as a failure means every Statement holds a real handle.
  if (stmt == nullptr) return Failure{"empty SQL statement"};
  return Statement(db, stmt);
}

int Statement::parameter_count() const { return sqlite3_bind_parameter_count(stmt_.get()); }

Status Statement::bind_result(int rc) {
  if (rc != SQLITE_OK) return last_error(db_);
  return ok_status();
}

Status Statement::bind_text(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so text may be a temporary view that ends right
  // after the call.
  return bind_result(sqlite3_bind_text64(stmt_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT,
                                         SQLITE_UTF8));
}

Status Statement::bind_int64(int index, std::int64_t value) {
  return bind_result(sqlite3_bind_int64(stmt_.get(), index, value));
}

Status Statement::bind_double(int index, double value) {
  return bind_result(sqlite3_bind_double(stmt_.get(), index, value));
}

Status Statement::bind_null(int index) { return bind_result(sqlite3_bind_null(stmt_.get(), index)); }

Outcome<Statement::Step> Statement::step() {
  const int rc = sqlite3_step(stmt_.get());
  // Any other code, such as busy after the timeout or a constraint violation, becomes a failure
  // carrying the connection's message.
  if (rc == SQLITE_ROW) return Step::row;
  if (rc == SQLITE_DONE) return Step::done;
  return last_error(db_);
}

// Any rows the statement does return are stepped over and discarded.
Status Statement::run() {
  for (;;) {
    auto s = step();
    if (!s) return s.error();
    if (s.value() == Step::done) return ok_status();
  }
}

// The return code is ignored, and reset keeps the old bindings, so each reuse must bind every
// parameter again.
void Statement::reset() { sqlite3_reset(stmt_.get()); }

Status Statement::bind_all(std::initializer_list<Param> values) {
  int index = 1;
  for (const Param& value : values) {
    // The lambda is instantiated once per alternative, and only double reaches the last branch.
    // Binding stops at the first failure, and index advances only after a success.
    Status s = std::visit(
        [&](const auto& v) -> Status {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::nullptr_t>) return bind_null(index);
          else if constexpr (std::is_same_v<V, std::string_view>) return bind_text(index, v);
          else if constexpr (std::is_same_v<V, std::int64_t>) return bind_int64(index, v);
          else return bind_double(index, v);
        },
        value);
    if (!s) return s;
    ++index;
  }
  return ok_status();
}

Status execute(sqlite3* db, std::string_view sql, std::initializer_list<Param> values) {
  auto stmt = Statement::prepare(db, sql);
  if (!stmt) return stmt.error();
  if (Status s = stmt.value().bind_all(values); !s) return s;
  return stmt.value().run();
}

namespace {

const char* type_name(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "Integer";
    case SQLITE_FLOAT: return "Real";
    case SQLITE_TEXT: return "Text";
    case SQLITE_BLOB: return "Blob";
    default: return "Null";
  }
}

}  // namespace

Failure Statement::type_error(int column) const {
  const char* name = sqlite3_column_name(stmt_.get(), column);
  return Failure{std::string("Invalid column type ") + type_name(sqlite3_column_type(stmt_.get(), column)) +
                 " at index: " + std::to_string(column) + ", name: " + (name != nullptr ? name : "")};
}

Outcome<std::string_view> Statement::text(int column) const {
  // Checking the type first keeps SQLite from converting a number or null into text.
  if (sqlite3_column_type(stmt_.get(), column) != SQLITE_TEXT) return type_error(column);
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
  // The size is read after sqlite3_column_text, so it counts the bytes of the value just fetched.
  const int size = sqlite3_column_bytes(stmt_.get(), column);
  if (bytes == nullptr) return last_error(db_);  // out of memory while converting
  std::string_view view(bytes, static_cast<std::size_t>(size));
  // Bytes that are not valid UTF-8 give a Failure instead of a view, so callers only ever see
  // valid text.
  std::string bad = utf8_error_text(view);
  if (!bad.empty())
    return Failure{"Conversion error from type Text at index: " + std::to_string(column) + ", " + bad};
  return view;
}

Outcome<double> Statement::real(int column) const {
  const int type = sqlite3_column_type(stmt_.get(), column);
  // An INTEGER is converted to double; text, blob and null are type errors.
  if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return type_error(column);
  return sqlite3_column_double(stmt_.get(), column);
}

Outcome<std::int64_t> Statement::integer(int column) const {
  if (sqlite3_column_type(stmt_.get(), column) != SQLITE_INTEGER) return type_error(column);
  return static_cast<std::int64_t>(sqlite3_column_int64(stmt_.get(), column));
}

std::string utf8_error_text(std::string_view bytes) {
  const auto fault = valving::json::first_utf8_fault(bytes);
  if (!fault) return {};
  if (fault->length == 0) return "incomplete utf-8 byte sequence from index " + std::to_string(fault->index);
  return "invalid utf-8 sequence of " + std::to_string(fault->length) + " bytes from index " +
         std::to_string(fault->index);
}

}  // namespace vorrel::db
