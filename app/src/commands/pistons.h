#pragma once
// Pistons: listing, storing and loading them, the shim sizes that fit one,
// and seeding the built-in pistons and shims into an empty database.
#include <string>
#include <string_view>
#include <vector>

#include "commands/cmd_error.h"
#include "domain/piston.h"
#include "lib/app_state.h"

namespace vorrel {

// Ordered by name, byte by byte.
Outcome<std::vector<valving::Piston>> list_pistons(AppState& state);
Status save_piston(AppState& state, const valving::Piston& piston);

// For commands that already hold the lock.
Status save_piston_row(db::Connection& conn, const valving::Piston& piston);
// The plain insert of seeding: fails for an id already stored.
Status insert_piston_row(db::Connection& conn, const valving::Piston& piston);
Outcome<valving::Piston> load_piston(db::Connection& conn, std::string_view id);

}  // namespace vorrel
