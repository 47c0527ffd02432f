#pragma once
// The flow model behind predict_curve, set up once and then solved for many
// speeds. The inverse search and the calibration keep one alive while they
// swap shims, bleed or calibration, so that nothing is allocated per trial.
#include <cstddef>
#include <span>
#include <vector>

#include "domain/piston.h"
#include "domain/shock.h"
#include "domain/stack.h"

namespace valving::flow {

// One side's valve: how lift follows pressure, and its open bypass tubes.
struct Side {
  bool rigid = true;             // the valve never lifts
  double k1 = 0.0;               // face stiffness, Pa/m
  double gap = 0.0;              // crossover gap, m
  double k1_gap = 0.0;           // k1 * gap: pressure at which the gap closes, Pa
  double k2 = 0.0;               // stiffness once the gap has closed, Pa/m
  std::vector<double> tube_coefs;  // area * 0.62 of each tube open at the position, list order
};

class Model {
 public:
  // Areas, gas force and the open tubes come from the shock; shims, bleed
  // and calibration are set separately (both sides start without shims).
  Model(const ShockSetup& shock, const Piston& piston, double gas_pressure_pa, double position);

  void set_shims(bool compression, std::span<const Shim> shims, double crossover_gap_m);
  void set_bleed(double bleed_area_m2);  // clamped into the piston's bleed range
  void set_calibration(const CalibrationParams& params);

  // Forces at each speed, out[i] for speeds[i]; out holds speeds.size() entries.
  void side_forces(bool compression, std::span<const double> speeds, double* out) const;
  void forces(std::span<const double> speeds, double* compression_out, double* rebound_out) const;

  // Flow one side passes at valve pressure p, m^3/s.
  double capacity(bool compression, double p) const { return capacity(sides_[compression ? 0 : 1], p); }

  double piston_area() const { return piston_area_; }
  double annulus_area() const { return annulus_area_; }
  double gas_force() const { return gas_force_; }

 private:
  struct Chain;
  double capacity(const Side& side, double p) const;
  void solve(Chain* chains, std::size_t count) const;

  // From the shock and piston.
  double piston_area_ = 0.0;
  double annulus_area_ = 0.0;
  double gas_force_ = 0.0;
  double bleed_min_ = 0.0;
  double bleed_max_ = 0.0;
  double port_area_ = 0.0;
  double curtain_per_lift_ = 0.0;  // seat circumference, m
  // Set by set_bleed / set_calibration.
  double bleed_area_ = 0.0;
  double ports_ = 0.0;             // port area * area_scale
  double lift_offset_ = 0.0;       // max(stack_lift_offset_pa, 0)
  double valve_coef_ = 0.0;        // discharge_coeff_scale * 0.62
  double bleed_coef_ = 0.0;        // bleed_coeff_scale * 0.65
  double bleed_flow_ = 0.0;        // bleed_coef * bleed area
  Side sides_[2];                  // compression, rebound
};

}  // namespace valving::flow
