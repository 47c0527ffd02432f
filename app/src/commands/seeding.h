#pragma once
// The built-in pistons and shim sizes: what a new database is seeded with,
// and the sizes offered for a piston's bore.
#include <string>
#include <vector>

#include "commands/cmd_error.h"
#include "lib/app_state.h"
#include "library/shims.h"

namespace vorrel {

// The bore the shim inventory is seeded for, m.
inline constexpr double kSeedBoreM = 0.05867;

// Seeds pistons and shim_inventory, each only when it is completely empty;
// each table is counted and filled in one write transaction, all or nothing.
Status seed_defaults(AppState& state);

// The built-in sizes for the bore of the stored piston (not the inventory table).
Outcome<std::vector<valving::ShimSize>> shim_options(AppState& state, const std::string& piston_id);

}  // namespace vorrel
