/*
 * Turns piston speeds into damping forces. For each speed it solves for the valve pressure at
 * which one side's flow capacity matches the flow the piston displaces. That capacity sums the
 * valve (shim lift times seat circumference, capped by port area), the bleed and any open bypass
 * tubes, each scaling with sqrt(2p/density). The constructor fixes geometry and tubes from the
 * shock and piston, while the set_ methods refresh cached terms so one Model serves many trials.
 * side_forces groups speeds into blocks of 16, solve brackets each pressure by doubling and then
 * bisects, and the result becomes force through the area and the gas force.
 */
#include "physics/flow_model.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "bounds.h"
#include "physics/plate.h"

namespace valving::flow {

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// The floor keeps the rebound area positive even when the shaft is as wide as the bore.
constexpr double kLeastAnnulusM2 = 1e-9;
constexpr double kFirstBracketPa = 1e5;
// Doubling from 1e5 passes 5.12e7, still below the limit, and stops at 1.024e8. So hi never
// exceeds 1.024e8 Pa, and a demand still unmet there converges to that value.
constexpr double kBracketLimitPa = 6.9e7;
// Sixty halvings shrink the starting bracket by a factor of 2^60.
constexpr int kBisectionSteps = 60;
constexpr double kOilDensity = 850.0;
constexpr double kValveDischarge = 0.62;
constexpr double kBleedDischarge = 0.65;

// min that ignores a NaN operand.
double min_ignoring_nan(double a, double b) {
  // A NaN operand is dropped in favour of the other one.
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return b < a ? b : a;
}

// Branch-free select: the bisection's comparison is a coin toss, and a
// mispredicted branch would cost more than the capacity evaluation.
double select(bool take_a, double a, double b) {
  // When take_a is true, 0 - 1 wraps to all ones, so the mask keeps a's bits; when it is false,
  // the mask is zero and keeps b's bits.
  const std::uint64_t mask = 0 - static_cast<std::uint64_t>(take_a);
  const std::uint64_t bits =
      (std::bit_cast<std::uint64_t>(a) & mask) | (std::bit_cast<std::uint64_t>(b) & ~mask);
  return std::bit_cast<double>(bits);
}

// Chains solved side by side: their evaluations are independent, so the
// divisions and square roots of one chain overlap those of the others.
constexpr std::size_t kBlock = 16;
}  // namespace

// The bisection state of one speed: the side it runs on, the demanded flow in m^3/s, and the
// pressure bracket in Pa.
struct Model::Chain {
  const Side* side;
  double demand;
  double lo;
  double hi;
};

Model::Model(const ShockSetup& shock, const Piston& piston, double gas_pressure_pa,
             double position) {
  const double half_bore = shock.bore_m * 0.5;
  const double half_shaft = shock.shaft_m * 0.5;
  piston_area_ = (half_bore * half_bore) * kPi;
  const double shaft_area = (half_shaft * half_shaft) * kPi;
  const double annulus = piston_area_ - shaft_area;
  annulus_area_ = floor_at(annulus, kLeastAnnulusM2);
  // The gas acts on the shaft area; side_forces adds this force in compression and subtracts it in
  // rebound.
  gas_force_ = gas_pressure_pa * shaft_area;
  bleed_min_ = piston.bleed_area_min_m2;
  bleed_max_ = piston.bleed_area_max_m2;
  port_area_ = piston.port_area_total_m2;
  // The curtain area is this circumference times the valve lift.
  curtain_per_lift_ = piston.seat_radius_m * kTwoPi;
  for (const BypassTube& tube : shock.bypass_tubes) {
    // A tube counts only when position lies within its inclusive range. Compression tubes go to
    // sides_[0] and rebound tubes to sides_[1].
    if (!(tube.open_from_fraction <= position && position <= tube.open_to_fraction)) continue;
    sides_[tube.on_compression ? 0 : 1].tube_coefs.push_back(tube.area_m2 * kValveDischarge);
  }
  // Calibration comes first because set_bleed computes bleed_flow_ from bleed_coef_, which
  // set_calibration sets.
  set_calibration(piston.calibration);
  // A request of 0 is raised to the piston's minimum bleed area by the clamp.
  set_bleed(0.0);
  set_shims(true, {}, 0.0);
  set_shims(false, {}, 0.0);
}

void Model::set_shims(bool compression, std::span<const Shim> shims, double crossover_gap_m) {
  const StackStiffness k = reduce_shims(shims, crossover_gap_m);
  Side& side = sides_[compression ? 0 : 1];
  side.k1 = k.face_pa_per_m;
  side.gap = k.crossover_gap_m;
  side.k1_gap = side.k1 * side.gap;
  // When the total stiffness is not positive, the stiffness after the gap closes falls back to the
  // face stiffness.
  side.k2 = k.total_pa_per_m > 0.0 ? k.total_pa_per_m : side.k1;
  // A non-positive or infinite face stiffness leaves lift at 0, so only the bleed and the tubes
  // pass flow.
  side.rigid = side.k1 <= 0.0 || std::isinf(side.k1);
}

void Model::set_bleed(double bleed_area_m2) {
  // Raise, then lower: an inverted range gives the maximum, not clamp_keep_nan's minimum.
  double a = bleed_area_m2;
  // A NaN area fails both comparisons and is stored unchanged.
  if (a < bleed_min_) a = bleed_min_;
  if (a > bleed_max_) a = bleed_max_;
  bleed_area_ = a;
  bleed_flow_ = bleed_coef_ * bleed_area_;
}

void Model::set_calibration(const CalibrationParams& params) {
  ports_ = port_area_ * params.area_scale;
  // A negative lift offset is treated as 0.
  lift_offset_ = floor_at(params.stack_lift_offset_pa, 0.0);
  valve_coef_ = params.discharge_coeff_scale * kValveDischarge;
  bleed_coef_ = params.bleed_coeff_scale * kBleedDischarge;
  bleed_flow_ = bleed_coef_ * bleed_area_;
}

double Model::capacity(const Side& side, double p) const {
  // Non-positive pressure passes no flow; this also anchors the bisection's lower end at 0.
  if (p <= 0.0) return 0.0;
  const double s = std::sqrt((p + p) / kOilDensity);
  double lift = 0.0;
  if (!side.rigid) {
    // The valve lifts only on pressure beyond the offset.
    const double x = floor_at(p - lift_offset_, 0.0);
    // Lift has two rates. Example: k1 = 1e9 and gap = 1e-4 give k1_gap = 1e5 Pa, so x = 3e5 gives
    // lift = 1e-4 + 2e5 / k2.
    if (side.gap <= 0.0 || x <= side.k1_gap) {
      lift = x / side.k1;
    } else {
      lift = ((x - side.k1_gap) / side.k2) + side.gap;
    }
  }
  const double curtain = curtain_per_lift_ * lift;
  // The valve area is the smaller of curtain and port area, never negative.
  const double valve_area = floor_at(min_ignoring_nan(curtain, ports_), 0.0);
  const double q_valve = (valve_coef_ * valve_area) * s;
  const double q_bleed = bleed_flow_ * s;
  double q_tubes = 0.0;
  for (double coef : side.tube_coefs) q_tubes = q_tubes + coef * s;
  return (q_valve + q_bleed) + q_tubes;
}

void Model::solve(Chain* chains, std::size_t count) const {
  for (std::size_t j = 0; j < count; ++j) {
    Chain& c = chains[j];
    double hi = kFirstBracketPa;
    while (hi < kBracketLimitPa && c.demand > capacity(*c.side, hi)) hi = hi + hi;
    c.hi = hi;
    c.lo = 0.0;
  }
  for (int step = 0; step < kBisectionSteps; ++step) {
    for (std::size_t j = 0; j < count; ++j) {
      Chain& c = chains[j];
      const double mid = (c.hi + c.lo) * 0.5;
      // When the demand exceeds the capacity at mid, the pressure lies above mid, so lo moves up;
      // otherwise hi moves down.
      const bool below = c.demand > capacity(*c.side, mid);
      c.lo = select(below, mid, c.lo);
      c.hi = select(below, c.hi, mid);
    }
  }
}

void Model::side_forces(bool compression, std::span<const double> speeds, double* out) const {
  const Side& side = sides_[compression ? 0 : 1];
  const double area = compression ? piston_area_ : annulus_area_;
  Chain chains[kBlock];
  std::size_t index[kBlock];
  for (std::size_t start = 0; start < speeds.size(); start += kBlock) {
    const std::size_t end = start + kBlock < speeds.size() ? start + kBlock : speeds.size();
    std::size_t count = 0;
    for (std::size_t i = start; i < end; ++i) {
      const double v = speeds[i];
      // Speeds that are zero or negative keep pressure 0 and so still get the gas term below.
      out[i] = 0.0;  // pressure until solved
      if (v <= 0.0) continue;
      // Compression displaces the full piston area and rebound only the annulus.
      const double demand = compression ? area * v : v * area;
      if (demand <= 0.0) continue;
      chains[count] = Chain{&side, demand, 0.0, 0.0};
      index[count++] = i;
    }
    solve(chains, count);
    // Each solved speed takes the midpoint of its final bracket as its pressure.
    for (std::size_t j = 0; j < count; ++j) out[index[j]] = (chains[j].hi + chains[j].lo) * 0.5;
    for (std::size_t i = start; i < end; ++i) {
      // Forces are floored at 0; at zero pressure this gives the gas force in compression and 0 in
      // rebound whenever the gas force is non-negative.
      out[i] = compression ? floor_at(out[i] * area + gas_force_, 0.0)
                           : floor_at(out[i] * area - gas_force_, 0.0);
    }
  }
}

void Model::forces(std::span<const double> speeds, double* compression_out,
                   double* rebound_out) const {
  // Both sides use the same speeds, and each writes its own output array.
  side_forces(true, speeds, compression_out);
  side_forces(false, speeds, rebound_out);
}

}  // namespace valving::flow
