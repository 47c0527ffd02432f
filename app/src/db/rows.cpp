/*
 * Shared helpers for tables that keep each record as JSON text: a row query with text parameters,
 * a lookup by id, a diagnostic for unreadable rows, millisecond timestamps and random ids.
 * for_each_json and json_by_id each prepare a statement per call and return the first database
 * failure. The header's list and single-read templates are built on these two.
 */
#include "db/rows.h"

#include <array>
#include <cstdio>
#include <random>

#include "db/statement.h"

namespace vorrel::db {

std::string_view table_name(Table table) {
  switch (table) {
    case Table::vehicles: return "vehicles";
    case Table::shocks: return "shocks";
    case Table::pistons: return "pistons";
  }
  // Reached only for a value outside the three enumerators; it still yields a literal table name,
  // so nothing else reaches the query text.
  return "vehicles";
}

Status for_each_json(Connection& conn, std::string_view query, std::initializer_list<std::string_view> values,
                     const std::function<void(std::string_view)>& on_row) {
  auto stmt = Statement::prepare(conn.get(), query);
  if (!stmt) return stmt.error();
  Statement& st = stmt.value();
  // The count comes from the prepared SQL, so ?1 used twice counts once. A mismatch fails before
  // anything is bound, e.g. two values for one parameter gives "Got 2, needed 1".
  const int needed = st.parameter_count();
  if (static_cast<int>(values.size()) != needed) {
    return Failure{"Wrong number of parameters passed to query. Got " + std::to_string(values.size()) +
                   ", needed " + std::to_string(needed)};
  }
  int index = 1;
  for (std::string_view v : values) {
    Status b = st.bind_text(index++, v);
    if (!b) return b;
  }
  for (;;) {
    auto step = st.step();
    if (!step) return step.error();
    if (step.value() == Statement::Step::done) return ok_status();
    auto text = st.text(0);
    if (!text) return text.error();
    // The view handed to on_row lasts only for the call, because the next step may overwrite it; a
    // caller must copy what it keeps.
    on_row(text.value());
  }
}

Outcome<std::optional<std::string>> json_by_id(Connection& conn, Table table, std::string_view id) {
  const std::string query = "SELECT json FROM " + std::string(table_name(table)) + " WHERE id = ?1";
  auto stmt = Statement::prepare(conn.get(), query);
  if (!stmt) return stmt.error();
  Statement& st = stmt.value();
  Status b = st.bind_text(1, id);
  if (!b) return b.error();
  auto step = st.step();
  if (!step) return step.error();
  // No matching row is an empty optional, not a failure. Only the first row is read, and the id
  // primary key makes it the only one.
  if (step.value() == Statement::Step::done) return std::optional<std::string>{};
  auto text = st.text(0);
  if (!text) return text.error();
  // Copied into a string because the statement, and the view with it, is finalized when this
  // returns.
  return std::optional<std::string>(std::string(text.value()));
}

void report_malformed_row(const valving::json::Error& error) {
  // Written whole: a reader message may quote stored text holding a NUL.
  const std::string line = "db: skipping malformed row: " + error.display() + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

std::int64_t ms_since_epoch(std::chrono::system_clock::time_point t) {
  const auto since = t.time_since_epoch();
  // Times before the epoch give 0. Splitting into whole seconds plus leftover nanoseconds
  // truncates the fraction, e.g. 1.9999 s gives 1000 + 999 = 1999 ms.
  if (since.count() < 0) return 0;
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(since);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - secs);
  return static_cast<std::int64_t>(secs.count()) * 1000 + static_cast<std::int64_t>(nanos.count() / 1000000);
}

std::int64_t now_ms() { return ms_since_epoch(std::chrono::system_clock::now()); }

std::string new_uuid() {
  // The operating system's entropy source; ids must not repeat across runs.
  static std::random_device device;
  std::array<unsigned char, 16> b{};
  // Each draw supplies its low four bytes, lowest first, so four draws fill all 16.
  for (std::size_t i = 0; i < b.size(); i += 4) {
    const unsigned int r = device();
    for (std::size_t k = 0; k < 4; ++k) b[i + k] = static_cast<unsigned char>(r >> (8 * k));
  }
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping: 32 hex digits plus 4
    // hyphens make 36 characters.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[b[i] >> 4]);
    out.push_back(kHex[b[i] & 0x0F]);
  }
  return out;
}

}  // namespace vorrel::db
