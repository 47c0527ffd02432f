// Speed of the three heavy core computations on the built-in high-flow piston.
#include <benchmark/benchmark.h>

#include <string>

#include "curve.h"
#include "domain/usecase.h"
#include "library/pistons.h"
#include "physics/calibration.h"
#include "physics/forward.h"
#include "physics/inverse.h"
#include "physics/targets.h"

namespace valving {
namespace {

// Built once per benchmark outside the timed loop; piston is the last seed piston whose id
// matches.
struct Setup {
  Piston piston;
  ShockSetup shock;
  StackSetup stack;
  Setup() {
    for (const Piston& p : seed_pistons()) {
      if (p.id == "fox-2.5-hf") piston = p;
    }
    shock.bore_m = piston.bore_m;
    shock.shaft_m = piston.shaft_m;
    shock.stroke_m = 0.3;
    shock.spring.value = SpringConfig::Single{50000.0};
    shock.motion_ratio.value = MotionRatioInput::Direct{1.5};
    // Both strokes get the same two-shim stack, sized from the piston bore.
    const Shim face{piston.bore_m * 0.97, 0.0127, 0.0002032, 3, ShimRole::face};
    const Shim clamp{piston.bore_m * 0.63, 0.0127, 0.000254, 1, ShimRole::clamp};
    stack.id = "start";
    stack.compression.shims = {face, clamp};
    stack.rebound.shims = {face, clamp};
    // Bleed area is the midpoint of the piston's range.
    stack.bleed_area_m2 = (piston.bleed_area_min_m2 + piston.bleed_area_max_m2) * 0.5;
    stack.gas_pressure_pa = 1.4e6;
  }
};

void BM_PredictCurve(benchmark::State& state) {
  const Setup s;
  const VelocityGrid grid = VelocityGrid::default_grid();
  for (auto _ : state) {
    // The PredictionInput is built inside the loop, so its construction is timed too.
    benchmark::DoNotOptimize(predict_curve(PredictionInput{s.shock, s.piston, s.stack}, grid));
  }
}
BENCHMARK(BM_PredictCurve)->Unit(benchmark::kMicrosecond);

void BM_SuggestStack(benchmark::State& state) {
  const Setup s;
  const UseCase use_case = UseCase::default_use_case();
  const VelocityGrid grid = use_case.velocity_grid(1.5);
  // The target curve and config are computed before the loop, so only suggest_stack is timed.
  const DampingCurve target =
      corner_target(s.shock, TargetConfig::from_use_case(use_case), grid, 500.0, 50.0).target_curve;
  const InverseConfig config = InverseConfig::for_bore(s.shock.bore_m, 1.4e6);
  for (auto _ : state) {
    benchmark::DoNotOptimize(suggest_stack(s.shock, s.piston, target, config, grid));
  }
}
BENCHMARK(BM_SuggestStack)->Unit(benchmark::kMillisecond);

void BM_CalibratePiston(benchmark::State& state) {
  const Setup s;
  const VelocityGrid grid = VelocityGrid::default_grid();
  // A measured curve from a piston that flows differently from the model.
  Piston real = s.piston;
  // A non-identity calibration makes the measured curve differ from the model's uncorrected
  // prediction.
  real.calibration = CalibrationParams{0.7, 1.3, 0.9, 2.5e5};
  DampingCurve measured = predict_curve(PredictionInput{s.shock, real, s.stack}, grid);
  for (std::size_t i = 0; i < measured.compression_n.size(); ++i) {
    // Compression forces are scaled by 1.00, 1.03 and 1.06 in turn: i=4 gives 4 % 3 = 1, so a
    // factor of 1.03.
    measured.compression_n[i] *= 1.0 + 0.03 * static_cast<double>(i % 3);
  }
  // A single run is calibrated against.
  const CalibrationRun runs[] = {{s.shock, s.stack, measured}};
  for (auto _ : state) {
    benchmark::DoNotOptimize(calibrate_piston(s.piston, runs, grid));
  }
}
BENCHMARK(BM_CalibratePiston)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valving
