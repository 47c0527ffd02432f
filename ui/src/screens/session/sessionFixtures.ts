// Small answers of the three session commands, for the screen's tests.
import type { CornerTarget, DampingCurve, LoopResult, StackSetup, SuggestedStack } from '../../types';

const ZONES = { low_speed_max_mps: 0.0635, knee_mps: 0.2032, reb_low_speed_max_mps: 0.1016, reb_knee_mps: 0.254 };
export const GRID = [1, 2, 3, 5, 8.6, 12.9, 17.2, 21.5].map((v) => v * 0.0254);

export const curveOf = (comp: number, reb: number): DampingCurve => ({
  grid: { points_mps: [...GRID] },
  compression_n: GRID.map((v) => comp * v),
  rebound_n: GRID.map((v) => reb * v),
  zones: ZONES,
});

export function targetAnswer(sprungKg: number): CornerTarget {
  return {
    sprung_kg: sprungKg,
    wheel_rate_n_per_m: 35000,
    natural_freq_hz: 1.4,
    critical_damping_wheel: 7000,
    shaft_damping_comp: 2800,
    shaft_damping_rebound: 4200,
    spring_fit: 'Ok',
    preload_force_n: 0,
    static_shock_sag_m: 0.05,
    ride_height_m: 0.26,
    target_curve: curveOf(2800, 4200),
  };
}

export function stackOf(gasPsi: number, faceOdIn: number): StackSetup {
  const shim = (count: number, odIn: number, role: 'face' | 'clamp') => ({
    od_m: odIn * 0.0254,
    id_m: 0.0127,
    thickness_m: 0.012 * 0.0254,
    count,
    role,
  });
  return {
    id: 'suggested',
    compression: { shims: [shim(2, faceOdIn, 'face'), shim(1, 1.5, 'clamp')] },
    rebound: { shims: [shim(3, faceOdIn, 'face')] },
    bleed_area_m2: 2e-6,
    gas_pressure_pa: gasPsi * 6894.757293168,
    crossover_gap_m: 0,
  };
}

export function suggestionAnswer(faceOdIn: number, gasPsi = 150): SuggestedStack {
  return {
    stack: stackOf(gasPsi, faceOdIn),
    predicted: curveOf(2500, 4500),
    rms_n: 120,
    worst_regions: [{ velocity_mps: 0.254, is_compression: true, delta_n: 155.7, relative: 0.1 }],
  };
}

export function loopAnswer(nextFaceOdIn: number, recommendation: string): LoopResult {
  return {
    measured: curveOf(2000, 5000),
    target: curveOf(2800, 4200),
    predicted_before: curveOf(2500, 4500),
    calibration_relative_residual: 0.123,
    calibration_state: 'partially_calibrated',
    advice: {
      findings: [
        { zone: 'LowSpeedComp', mean_delta_n: -80, mean_relative: -0.2, direction: 'Under', recommendation },
      ],
      on_target: false,
    },
    suggestion: suggestionAnswer(nextFaceOdIn),
  };
}
