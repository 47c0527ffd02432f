#pragma once
// Records kept as JSON text in their table's `json` column, and the two
// ways to read them back: a list skips a row it cannot read (saying so on
// standard error), a single read treats such a row as absent.
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db.h"
#include "db/outcome.h"
#include "json/codec.h"

namespace vorrel::db {

// The tables single records are read from. Only these names ever reach the
// query text; ids are always bound.
enum class Table { vehicles, shocks, pistons };
std::string_view table_name(Table table);

// Steps a query whose first column is JSON text, binding values as text to
// parameters 1, 2, ...; calls on_row with each row's text.
Status for_each_json(Connection& conn, std::string_view query, std::initializer_list<std::string_view> values,
                     const std::function<void(std::string_view)>& on_row);

// The json column of the row with that id in table, or nothing.
Outcome<std::optional<std::string>> json_by_id(Connection& conn, Table table, std::string_view id);

// The diagnostic for a stored record a list could not read.
void report_malformed_row(const valving::json::Error& error);

template <class T>
Outcome<std::vector<T>> fetch_all_json(Connection& conn, std::string_view query,
                                       std::initializer_list<std::string_view> values = {}) {
  std::vector<T> records;
  Status s = for_each_json(conn, query, values, [&](std::string_view text) {
    auto r = valving::json::from_text<T>(text);
    if (r) records.push_back(std::move(r).value());
    else report_malformed_row(r.error());
  });
  if (!s) return s.error();
  return records;
}

template <class T>
Outcome<std::optional<T>> fetch_one_json(Connection& conn, Table table, std::string_view id) {
  auto text = json_by_id(conn, table, id);
  if (!text) return text.error();
  if (!text.value()) return std::optional<T>{};
  auto r = valving::json::from_text<T>(*text.value());
  if (!r) return std::optional<T>{};
  return std::optional<T>(std::move(r).value());
}

// Milliseconds since the Unix epoch, the fraction cut; 0 before the epoch.
std::int64_t ms_since_epoch(std::chrono::system_clock::time_point t);
std::int64_t now_ms();

// A random version-4 UUID, lower case and hyphenated (36 characters).
std::string new_uuid();

}  // namespace vorrel::db
