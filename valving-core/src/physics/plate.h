#pragma once
// One side of a shim stack reduced to the stiffnesses the flow model needs.
#include <span>

#include "domain/stack.h"

namespace valving {

struct StackStiffness {
  double face_pa_per_m = 0.0;   // face + crossover shims, Pa of valve pressure per m of lift; +inf if they cannot bend
  double total_pa_per_m = 0.0;  // face plus clamp shims, Pa/m; +inf in the same case
  double crossover_gap_m = 0.0; // lift at which the clamp shims join in, m, never below 0
};

// Bending stiffness of one shim entry (all `count` shims together), Pa/m;
// +inf for a shim without an annulus, whatever its count.
double shim_stiffness(const Shim& shim);

StackStiffness reduce_stack(const ShimStack& stack, double crossover_gap_m);

// The same for a bare list of shims in stack order.
StackStiffness reduce_shims(std::span<const Shim> shims, double crossover_gap_m);

}  // namespace valving
