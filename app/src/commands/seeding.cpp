#include "commands/seeding.h"

#include <mutex>

#include "commands/pistons.h"
#include "db/rows.h"
#include "db/statement.h"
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

}  // namespace

Status seed_defaults(AppState& state) {
  std::lock_guard guard(state.lock);
  db::Connection& conn = *state.conn;
  auto pistons = query_count(conn, "SELECT COUNT(*) FROM pistons");
  if (!pistons) return pistons.error();
  if (pistons.value() == 0) {
    for (const valving::Piston& p : valving::seed_pistons()) {
      Status s = insert_piston_row(conn, p);
      if (!s) return s;
    }
  }
  auto shims = query_count(conn, "SELECT COUNT(*) FROM shim_inventory");
  if (!shims) return shims.error();
  if (shims.value() == 0) {
    for (const valving::ShimSize& size : valving::shim_inventory_for_bore(kSeedBoreM)) {
      Status s = insert_inventory_row(conn, size);
      if (!s) return s;
    }
  }
  return ok_status();
}

Outcome<std::vector<valving::ShimSize>> shim_options(AppState& state, const std::string& piston_id) {
  std::lock_guard guard(state.lock);
  auto piston = load_piston(*state.conn, piston_id);
  if (!piston) return piston.error();
  return valving::shim_inventory_for_bore(piston.value().bore_m);
}

}  // namespace vorrel
