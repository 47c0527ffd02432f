#pragma once
// The schema batch run at every open: creates only the tables that are missing.
#include <string_view>

namespace vorrel::db {

// Every table is keyed by a TEXT id. Most keep the whole record in json and copy a few fields into
// their own columns; pistons gets brand, name, calibration_state and backing_runs from
// import_calibration. IF NOT EXISTS leaves an existing table untouched, so a column added here
// never reaches an older file. shocks allows one row per vehicle and corner.
inline constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS vehicles (
  id TEXT PRIMARY KEY,
  make TEXT NOT NULL,
  model TEXT NOT NULL,
  year INTEGER,
  json TEXT NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS shocks (
  id TEXT PRIMARY KEY,
  vehicle_id TEXT NOT NULL,
  corner TEXT NOT NULL,
  json TEXT NOT NULL,
  UNIQUE(vehicle_id, corner)
);
CREATE TABLE IF NOT EXISTS pistons (
  id TEXT PRIMARY KEY,
  brand TEXT NOT NULL,
  name TEXT NOT NULL,
  calibration_state TEXT NOT NULL,
  backing_runs INTEGER NOT NULL,
  json TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS stacks (
  id TEXT PRIMARY KEY,
  json TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS dyno_runs (
  id TEXT PRIMARY KEY,
  vehicle_id TEXT NOT NULL,
  corner TEXT NOT NULL,
  stack_id TEXT NOT NULL,
  piston_id TEXT NOT NULL,
  json TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
  id TEXT PRIMARY KEY,
  vehicle_id TEXT NOT NULL,
  corner TEXT NOT NULL,
  json TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS corrections (
  id TEXT PRIMARY KEY,
  run_id TEXT NOT NULL,
  json TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS shim_inventory (
  id TEXT PRIMARY KEY,
  brand TEXT NOT NULL,
  od_mm REAL NOT NULL,
  id_mm REAL NOT NULL,
  thickness_mm REAL NOT NULL,
  verified INTEGER NOT NULL DEFAULT 0
);
)sql";

}  // namespace vorrel::db
