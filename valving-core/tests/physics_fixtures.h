#pragma once
// Records shared by the physics tests: the built-in high-flow piston in a
// matching shock with its starting stack.
#include <algorithm>
#include <string>

#include "domain/piston.h"
#include "domain/shock.h"
#include "domain/stack.h"
#include "library/pistons.h"

namespace valving::testing {

inline Piston builtin_piston(const std::string& id) {
  for (Piston& p : seed_pistons()) {
    if (p.id == id) return p;
  }
  return {};
}

inline ShockSetup shock_for(const Piston& piston) {
  ShockSetup s;
  s.bore_m = piston.bore_m;
  s.shaft_m = piston.shaft_m;
  s.stroke_m = 0.3;
  s.spring.value = SpringConfig::Single{50000.0};
  s.motion_ratio.value = MotionRatioInput::Direct{1.5};
  return s;
}

// Face shims of bore x 0.97 and a clamp of bore x 0.63 on both sides.
inline StackSetup starting_stack(const Piston& piston) {
  const double bore = piston.bore_m;
  StackSetup st;
  st.id = "start";
  const Shim face{bore * 0.97, 0.0127, 0.0002032, 3, ShimRole::face};
  const Shim clamp{bore * 0.63, 0.0127, 0.000254, 1, ShimRole::clamp};
  st.compression.shims = {face, clamp};
  st.rebound.shims = {face, clamp};
  st.bleed_area_m2 = (piston.bleed_area_min_m2 + piston.bleed_area_max_m2) * 0.5;
  st.gas_pressure_pa = 1.4e6;
  st.crossover_gap_m = 0.0;
  return st;
}

}  // namespace valving::testing
