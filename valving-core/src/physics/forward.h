#pragma once
// The forward flow model: the damping curve a stack gives on a piston in a shock.
#include "curve.h"
#include "domain/piston.h"
#include "domain/shock.h"
#include "domain/stack.h"

namespace valving {

// What one prediction is made for. The bore and shaft come from the shock,
// not from the piston.
struct PredictionInput {
  const ShockSetup& shock;
  const Piston& piston;
  const StackSetup& stack;
};

// Mid-stroke prediction over the grid.
DampingCurve predict_curve(const PredictionInput& input, const VelocityGrid& grid);

// Prediction with the bypass tubes open at `position` (the scale of the
// tubes' open_from/open_to fractions).
DampingCurve predict_curve_at(const PredictionInput& input, const VelocityGrid& grid,
                              double position);

}  // namespace valving
