/*
 * Turns shim entries into plate bending stiffnesses and sums them for one side of a stack. Face
 * and crossover shims form the face stiffness, clamp shims add only to the total, and pivots and
 * spacers contribute nothing. reduce_stack passes a stack's shim list straight to reduce_shims.
 */
#include "physics/plate.h"

#include <limits>

#include "bounds.h"

namespace valving {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kYoungsModulusPa = 2.07e11;  // steel
constexpr double kPlateDenominator = 10.9908;   // 12 (1 - nu^2) for nu = 0.29
constexpr double kStiffnessScale = 1843.0;
}  // namespace

double shim_stiffness(const Shim& shim) {
  const double r_o = shim.od_m * 0.5;
  const double r_i = shim.id_m * 0.5;
  // No annulus to bend: the shim is rigid, even when there are none of it.
  if (r_o <= 0.0 || r_i >= r_o) return kInf;
  const double t = shim.thickness_m;
  // Plate rigidity grows with the cube of thickness, so doubling t makes the shim eight times
  // stiffer.
  const double d = ((t * t) * t * kYoungsModulusPa) / kPlateDenominator;
  const double c = clamp_keep_nan(r_i / r_o, 0.05, 0.95);
  // Shape factor example: a radius ratio of 0.5 gives f = (1 - 0.25) * 0.2 = 0.15.
  const double f = ((c * -0.5) + 1.0) * 0.2;
  // Deflection scales with r_o^4, so halving the outer diameter makes each shim 16 times stiffer.
  const double x = ((r_o * r_o) * (r_o * r_o)) * f / d;
  // A count of 0 gives zero stiffness here, unlike the rigid result returned above.
  return static_cast<double>(shim.count) * ((1.0 / x) * kStiffnessScale);
}

StackStiffness reduce_stack(const ShimStack& stack, double crossover_gap_m) {
  return reduce_shims(stack.shims, crossover_gap_m);
}

StackStiffness reduce_shims(std::span<const Shim> shims, double crossover_gap_m) {
  double face = 0.0;
  double clamp = 0.0;
  for (const Shim& shim : shims) {
    switch (shim.role) {
      case ShimRole::face:
      case ShimRole::crossover:
        face = face + shim_stiffness(shim);
        break;
      case ShimRole::clamp:
        clamp = clamp + shim_stiffness(shim);
        break;
      case ShimRole::pivot:
      case ShimRole::spacer:
        break;
    }
  }
  StackStiffness out;
  // With no positive face stiffness both fields are reported rigid, and any clamp stiffness is
  // ignored.
  if (face <= 0.0) {
    out.face_pa_per_m = kInf;
    out.total_pa_per_m = kInf;
  } else {
    out.face_pa_per_m = face;
    out.total_pa_per_m = clamp + face;
  }
  out.crossover_gap_m = floor_at(crossover_gap_m, 0.0);
  return out;
}

}  // namespace valving
