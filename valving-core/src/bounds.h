#pragma once
// The bounds every computation applies, with their NaN rules.

namespace valving {

// max(x, bound) against a constant bound: the bound when x is NaN.
inline double floor_at(double x, double bound) { return x > bound ? x : bound; }

// x limited to [low, high]; a NaN x stays NaN. For low > high the result
// is low: where an inverted range must give high, clamp in the other order.
inline double clamp_keep_nan(double x, double low, double high) {
  if (x < low) return low;
  if (x > high) return high;
  return x;
}

}  // namespace valving
