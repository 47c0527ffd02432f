#pragma once
// One prepared SQLite statement, finalized by its destructor. Every failure
// carries the database's message, copied at once.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <variant>

#include "db/outcome.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vorrel::db {

// A value for a numbered parameter: null, text, integer or real.
using Param = std::variant<std::nullptr_t, std::string_view, std::int64_t, double>;

class Statement {
 public:
  enum class Step { row, done };

  // Statements are prepared per call: nothing is cached between commands.
  static Outcome<Statement> prepare(sqlite3* db, std::string_view sql);

  int parameter_count() const;

  // Parameters are numbered from 1.
  Status bind_text(int index, std::string_view text);
  Status bind_int64(int index, std::int64_t value);
  Status bind_double(int index, double value);
  Status bind_null(int index);
  // Binds values to ?1, ?2, ... in order.
  Status bind_all(std::initializer_list<Param> values);

  Outcome<Step> step();
  // Steps a statement that returns no rows to its end.
  Status run();
  // Makes a statement that was stepped ready to run again with new values.
  void reset();

  // Columns of the current row, numbered from 0; a value of another kind
  // is a type error naming the column. text() also refuses invalid UTF-8;
  // its view lives until the next step.
  Outcome<std::string_view> text(int column) const;
  Outcome<double> real(int column) const;  // an integer is taken as the equal real
  Outcome<std::int64_t> integer(int column) const;

 private:
  struct Finalizer {
    void operator()(sqlite3_stmt* s) const;
  };
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  Status bind_result(int rc);
  Failure type_error(int column) const;

  sqlite3* db_;
  std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

// Prepares sql, binds values to ?1, ?2, ... in order and steps it to its
// end: the path of every statement that writes one row. A write repeated
// over many rows prepares once and binds each (bind_all, run, reset).
Status execute(sqlite3* db, std::string_view sql, std::initializer_list<Param> values);

// The database's current message for a failed call on db.
Failure last_error(sqlite3* db);

// For a byte string that is not valid UTF-8: where the valid prefix ends
// and, when known, how many bytes make up the invalid sequence (0 when the
// text ends inside a sequence), e.g. "invalid utf-8 sequence of 1 bytes
// from index 3" or "incomplete utf-8 byte sequence from index 3". Empty for
// valid text.
std::string utf8_error_text(std::string_view bytes);

}  // namespace vorrel::db
