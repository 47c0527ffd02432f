/*
 * Builds one flow model from the input's shock and piston, applies the stack's bleed and both shim
 * sets, and fills a damping curve with both sides' forces at each grid speed. predict_curve is the
 * mid-stroke case, position 0.5.
 */
#include "physics/forward.h"

#include "physics/flow_model.h"

namespace valving {

DampingCurve predict_curve(const PredictionInput& input, const VelocityGrid& grid) {
  return predict_curve_at(input, grid, 0.5);
}

DampingCurve predict_curve_at(const PredictionInput& input, const VelocityGrid& grid,
                              double position) {
  const StackSetup& stack = input.stack;
  // The constructor applies the piston's calibration, so only bleed and shims are set afterwards.
  flow::Model model(input.shock, input.piston, stack.gas_pressure_pa, position);
  model.set_bleed(stack.bleed_area_m2);
  model.set_shims(true, stack.compression.shims, stack.crossover_gap_m);
  model.set_shims(false, stack.rebound.shims, stack.crossover_gap_m);

  DampingCurve curve;
  curve.grid = grid;
  curve.compression_n.resize(grid.points_mps.size());
  curve.rebound_n.resize(grid.points_mps.size());
  model.forces(grid.points_mps, curve.compression_n.data(), curve.rebound_n.data());
  // The zones are always the defaults, whatever the stack or piston.
  curve.zones = ZoneBoundaries::default_zones();
  return curve;
}

}  // namespace valving
