#pragma once
// The pistons the system knows without being told.
#include <vector>

#include "domain/piston.h"

namespace valving {

// The six built-in pistons, uncalibrated, in catalogue order; new records on every call.
std::vector<Piston> seed_pistons();

}  // namespace valving
