#include "commands/seeding.h"

#include <mutex>

#include "commands/pistons.h"
#include "db/rows.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "library/pistons.h"

namespace vorrel {

namespace {

Outcome<std::int64_t> query_count(db::Connection& conn, const char* sql) {
  auto stmt = db::Statement::prepare(conn.get(), sql);
  if (!stmt) return stmt.error();
  auto step = stmt.value().step();
  if (!step) return step.error();
  if (step.value() == db::Statement::Step::done) return Failure{"Query returned no rows"};
  return stmt.value().integer(0);
}

Status insert_inventory_row(db::Connection& conn, const valving::ShimSize& size) {
  return db::execute(conn.get(),
                     "INSERT INTO shim_inventory (id, brand, od_mm, id_mm, thickness_mm, verified) "
                     "VALUES (?1,?2,?3,?4,?5,0)",
                     {db::new_uuid(), "generic", size.od_m * 1000.0, size.id_m * 1000.0, size.thickness_m * 1000.0});
}

// The count and the inserts of one table are one write transaction, so a
// seeding stopped half-way (a failure, a killed process) leaves the table
// empty for the next one to seed whole, and two processes seeding one new
// file cannot both find it empty.
template <class InsertAll>
Status seed_table(db::Connection& conn, const char* count_sql, InsertAll insert_all) {
  auto tx = db::WriteTransaction::begin(conn);
  if (!tx) return tx.error();
  auto rows = query_count(conn, count_sql);
  if (!rows) return rows.error();
  if (rows.value() == 0) {
    if (Status s = insert_all(); !s) return s;
  }
  return tx.value().commit();
}

}  // namespace

Status seed_defaults(AppState& state) {
  std::lock_guard guard(state.lock);
  db::Connection& conn = *state.conn;
  Status pistons = seed_table(conn, "SELECT COUNT(*) FROM pistons", [&]() -> Status {
    for (const valving::Piston& p : valving::seed_pistons()) {
      if (Status s = insert_piston_row(conn, p); !s) return s;
    }
    return ok_status();
  });
  if (!pistons) return pistons;
  return seed_table(conn, "SELECT COUNT(*) FROM shim_inventory", [&]() -> Status {
    for (const valving::ShimSize& size : valving::shim_inventory_for_bore(kSeedBoreM)) {
      if (Status s = insert_inventory_row(conn, size); !s) return s;
    }
    return ok_status();
  });
}

Outcome<std::vector<valving::ShimSize>> shim_options(AppState& state, const std::string& piston_id) {
  std::lock_guard guard(state.lock);
  auto piston = load_piston(*state.conn, piston_id);
  if (!piston) return piston.error();
  return valving::shim_inventory_for_bore(piston.value().bore_m);
}

}  // namespace vorrel
