#pragma once
// The downhill simplex minimiser of Nelder and Mead: deterministic, no bounds.
#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace valving {

using Objective = std::function<double(std::span<const double>)>;

// Minimises objective from x0, with one initial step per coordinate (a zero
// step stands for 0.05), for at most max_iter iterations. Non-finite values
// are ranked as +inf. Returns the best vertex and its value. steps must be
// as long as x0: anything else is a programming error and aborts.
std::pair<std::vector<double>, double> nelder_mead(const Objective& objective,
                                                   std::span<const double> x0,
                                                   std::span<const double> steps,
                                                   std::size_t max_iter);

}  // namespace valving
