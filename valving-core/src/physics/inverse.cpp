/*
 * Searches a shim catalogue and the bleed range for the stack whose predicted curve comes closest
 * to a target. suggest_stack first picks the compression face set by exhaustive scoring at
 * mid-range bleed. It then tunes the bleed for that side with Nelder-Mead and picks the rebound
 * set at that bleed. SideScorer keeps one flow model and one force buffer across all candidates
 * and solves only the side it scores, using RMS over the points the grid and target share. The
 * chosen stack is then predicted in full, and worst_regions lists where it still departs most.
 * for_bore builds the catalogue from the bore's shim inventory.
 */
#include "physics/inverse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <span>

#include "bounds.h"
#include "library/shims.h"
#include "physics/flow_model.h"
#include "physics/forward.h"
#include "physics/optimize.h"

namespace valving {

namespace {

constexpr double kOdMergeTolerance = 1e-6;
constexpr std::uint32_t kMaxFaceCount = 6;
// The clamp shim's OD is 0.7 of the first face OD, which is the smallest in a catalogue from
// for_bore.
constexpr double kClampOdFactor = 0.7;
constexpr double kLeastClampThickness = 0.0002;
constexpr double kMidStroke = 0.5;
// Nelder-Mead's first step is a quarter of the piston's bleed range.
constexpr double kBleedStepFactor = 0.25;
constexpr std::size_t kBleedIterations = 80;
constexpr double kRelativeThreshold = 1e-6;
constexpr std::size_t kWorstKept = 4;

using FaceSet = std::array<Shim, 2>;

FaceSet face_set(const InverseConfig& config, double od_m, double thickness_m,
                 std::uint32_t count) {
  // The clamp is never thinner than 0.2 mm; for example, a 0.1 mm face shim gets a 0.2 mm clamp.
  const double clamp_t = floor_at(thickness_m, kLeastClampThickness);
  return {Shim{od_m, config.shim_id_m, thickness_m, count, ShimRole::face},
          Shim{kClampOdFactor * config.face_ods_m[0], config.shim_id_m, clamp_t, 1,
               ShimRole::clamp}};
}

// The forward model's order, raise then lower (an inverted range gives hi), not clamp_keep_nan's.
double clamp_bleed(double x, double lo, double hi) {
  if (x < lo) x = lo;
  if (x > hi) x = hi;
  return x;  // NaN stays NaN
}

// The search aborts rather than return an empty face set.
[[noreturn]] void fail_no_options() {
  std::fputs("inverse config had no options\n", stderr);
  std::abort();
}

// Scores one side of candidate stacks. One flow model and one force buffer
// serve every candidate: only the scored side is solved, since the other
// side's forces are never looked at.
class SideScorer {
 public:
  SideScorer(const ShockSetup& shock, const Piston& piston, const DampingCurve& target,
             const VelocityGrid& grid, double gas_pressure_pa)
      : model_(shock, piston, gas_pressure_pa, kMidStroke),
        target_(target),
        grid_(grid),
        forces_(grid.points_mps.size()) {}

  double score(std::span<const Shim> shims, bool compression, double bleed_area_m2,
               double crossover_gap_m) {
    // Only the scored side's shims change; the other side keeps whatever shims it last had, and
    // its forces are never solved here.
    model_.set_shims(compression, shims, crossover_gap_m);
    model_.set_bleed(bleed_area_m2);
    model_.side_forces(compression, grid_.points_mps, forces_.data());
    const std::vector<double>& want = compression ? target_.compression_n : target_.rebound_n;
    // Only points present in both the grid and the target list are compared.
    const std::size_t n = std::min(grid_.points_mps.size(), want.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double d = forces_[i] - want[i];
      sum = sum + d * d;
    }
    // With no comparable points, the sum stays 0 and the score is 0.
    const double m = n == 0 ? 1.0 : static_cast<double>(n);
    return std::sqrt(sum / m);
  }

  std::pair<FaceSet, double> best_face(const InverseConfig& config, double bleed_area_m2,
                                       bool compression) {
    // The clamp in face_set reads face_ods_m[0], and an empty catalogue would leave no candidate.
    if (config.face_ods_m.empty() || config.thicknesses_m.empty() || config.max_face_count < 1) {
      fail_no_options();
    }
    FaceSet best{};
    double best_e = 0.0;
    bool first = true;
    for (double od : config.face_ods_m) {
      for (double t : config.thicknesses_m) {
        // This scores every combination of OD, thickness and count (1 to max), so 5 ODs, 6
        // thicknesses and 6 counts give 180 solves of one side.
        for (std::uint32_t count = 1; count <= config.max_face_count; ++count) {
          const FaceSet set = face_set(config, od, t, count);
          const double e = score(set, compression, bleed_area_m2, config.crossover_gap_m);
          // The first candidate is always taken; after that only a strictly smaller error replaces
          // it, so ties keep the earliest.
          if (first || e < best_e) {
            best = set;
            best_e = e;
            first = false;
          }
        }
      }
    }
    return {best, best_e};
  }

 private:
  flow::Model model_;
  // Held by reference, so the target and grid must outlive the scorer.
  const DampingCurve& target_;
  const VelocityGrid& grid_;
  std::vector<double> forces_;
};

// Regions ordered by |delta_n|, largest first; a NaN delta after all others.
double region_key(const WorstRegion& r) {
  // -1 sorts below every |delta|, which is never negative, so a NaN delta goes last under the
  // descending order.
  return std::isnan(r.delta_n) ? -1.0 : std::fabs(r.delta_n);
}

WorstRegion region(double v, bool compression, double predicted, double target) {
  const double delta = predicted - target;
  const double relative = std::fabs(target) > kRelativeThreshold ? delta / target : 0.0;
  return WorstRegion{v, compression, delta, relative};
}

}  // namespace

std::vector<WorstRegion> worst_regions(const DampingCurve& predicted, const DampingCurve& target,
                                       const VelocityGrid& grid) {
  const std::size_t points = grid.points_mps.size();
  // A target read from outside may hold fewer forces than grid points: the
  // regions stop where its list (or the prediction's) stops.
  const std::size_t comp_n =
      std::min({points, target.compression_n.size(), predicted.compression_n.size()});
  const std::size_t reb_n = std::min({points, target.rebound_n.size(), predicted.rebound_n.size()});
  std::vector<WorstRegion> regions;
  regions.reserve(comp_n + reb_n);
  // Entries go in speed order, compression before rebound at each speed, so the stable sort breaks
  // ties in that order.
  for (std::size_t k = 0; k < points; ++k) {
    const double v = grid.points_mps[k];
    if (k < comp_n) {
      regions.push_back(region(v, true, predicted.compression_n[k], target.compression_n[k]));
    }
    if (k < reb_n) regions.push_back(region(v, false, predicted.rebound_n[k], target.rebound_n[k]));
  }
  std::stable_sort(regions.begin(), regions.end(), [](const WorstRegion& a, const WorstRegion& b) {
    return region_key(a) > region_key(b);
  });
  if (regions.size() > kWorstKept) regions.resize(kWorstKept);
  return regions;
}

namespace {

// Numbers ascending; a NaN (outside the domain) after them, so the sort stays sound.
bool od_less(double a, double b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

}  // namespace

InverseConfig InverseConfig::for_bore(double bore_m, double gas_pressure_pa) {
  std::vector<double> ods;
  for (const ShimSize& size : shim_inventory_for_bore(bore_m)) ods.push_back(size.od_m);
  // Sorting puts near-equal ODs next to each other so the loop below can merge them.
  std::stable_sort(ods.begin(), ods.end(), od_less);
  InverseConfig config;
  for (double od : ods) {
    // Each OD is compared with the last one kept, so ODs within 1e-6 of it are dropped and the
    // first of a close run stays.
    if (!config.face_ods_m.empty() &&
        std::fabs(od - config.face_ods_m.back()) < kOdMergeTolerance) {
      continue;
    }
    config.face_ods_m.push_back(od);
  }
  config.thicknesses_m.assign(std::begin(kShimThicknessesM), std::end(kShimThicknessesM));
  config.shim_id_m = kShimIdM;
  config.gas_pressure_pa = gas_pressure_pa;
  config.crossover_gap_m = 0.0;
  config.max_face_count = kMaxFaceCount;
  return config;
}

double side_rms(const ShockSetup& shock, const Piston& piston, const std::vector<Shim>& shims,
                const DampingCurve& target, const VelocityGrid& grid, bool compression,
                double bleed_area_m2, double gas_pressure_pa, double crossover_gap_m) {
  // Each call builds its own scorer and model, so nothing carries over between calls.
  SideScorer scorer(shock, piston, target, grid, gas_pressure_pa);
  return scorer.score(shims, compression, bleed_area_m2, crossover_gap_m);
}

std::pair<std::vector<Shim>, double> best_face_for_side(const ShockSetup& shock,
                                                        const Piston& piston,
                                                        const InverseConfig& config,
                                                        const DampingCurve& target,
                                                        const VelocityGrid& grid,
                                                        double bleed_area_m2, bool compression) {
  SideScorer scorer(shock, piston, target, grid, config.gas_pressure_pa);
  const auto [set, e] = scorer.best_face(config, bleed_area_m2, compression);
  return {std::vector<Shim>(set.begin(), set.end()), e};
}

SuggestedStack suggest_stack(const ShockSetup& shock, const Piston& piston,
                             const DampingCurve& target, const InverseConfig& config,
                             const VelocityGrid& grid) {
  const double lo = piston.bleed_area_min_m2;
  const double hi = piston.bleed_area_max_m2;
  // The search starts from the middle of the bleed range.
  const double bleed0 = (lo + hi) * 0.5;

  SideScorer scorer(shock, piston, target, grid, config.gas_pressure_pa);
  const FaceSet compression = scorer.best_face(config, bleed0, true).first;

  const double x0[] = {bleed0};
  const double steps[] = {(hi - lo) * kBleedStepFactor};
  // Nelder-Mead can step outside the range, so every trial bleed is clamped; the compression shims
  // stay fixed while the bleed varies.
  const auto objective = [&](std::span<const double> x) {
    return scorer.score(compression, true, clamp_bleed(x[0], lo, hi), config.crossover_gap_m);
  };
  const auto found = nelder_mead(objective, x0, steps, kBleedIterations);
  // The point found may also lie outside the range, so it is clamped the same way the objective
  // clamped it.
  const double bleed = clamp_bleed(found.first[0], lo, hi);

  // The bleed was tuned against the compression side only; rebound gets its shims at that bleed.
  const FaceSet rebound = scorer.best_face(config, bleed, false).first;

  SuggestedStack out;
  out.stack.id = "suggested";
  out.stack.compression.shims.assign(compression.begin(), compression.end());
  out.stack.rebound.shims.assign(rebound.begin(), rebound.end());
  out.stack.bleed_area_m2 = bleed;
  out.stack.gas_pressure_pa = config.gas_pressure_pa;
  out.stack.crossover_gap_m = config.crossover_gap_m;
  // A full prediction is made here because the scorer solved only one side at a time.
  out.predicted = predict_curve_at(PredictionInput{shock, piston, out.stack}, grid, kMidStroke);
  out.rms_n = out.predicted.rms_error_vs(target);
  out.worst_regions = worst_regions(out.predicted, target, grid);
  return out;
}

}  // namespace valving
