// Conversions between SI (what records and commands carry) and the units the
// user sees, plus the small shared helpers every screen uses.
import type { Corner, Piston, ShockSetup, SpringFit, StackSetup, Vehicle } from './types';

export type Units = 'imperial' | 'metric';

export const M_PER_IN = 0.0254;
export const N_PER_LBF = 4.4482216152605;
export const PA_PER_PSI = 6894.757293168;
export const N_PER_M_PER_LBF_IN = N_PER_LBF / M_PER_IN;

// Toward SI multiplies by the constant, away from SI divides by it, so that
// round figures survive exactly (0.0254 m is exactly 1 in). Never a reciprocal.
export const mToIn = (m: number): number => m / M_PER_IN;
export const inToM = (inches: number): number => inches * M_PER_IN;
export const mToMm = (m: number): number => m * 1000;
export const mmToM = (mm: number): number => mm / 1000;
export const mpsToInPerS = (mps: number): number => mps / M_PER_IN;
export const inPerSToMps = (inPerS: number): number => inPerS * M_PER_IN;
export const nToLbf = (n: number): number => n / N_PER_LBF;
export const lbfToN = (lbf: number): number => lbf * N_PER_LBF;
export const paToPsi = (pa: number): number => pa / PA_PER_PSI;
export const psiToPa = (psi: number): number => psi * PA_PER_PSI;
export const nPerMToLbfPerIn = (nPerM: number): number => nPerM / N_PER_M_PER_LBF_IN;
export const lbfPerInToNPerM = (lbfPerIn: number): number => lbfPerIn * N_PER_M_PER_LBF_IN;

export interface Display {
  value: number;
  unit: string;
}

export const displayForce = (n: number, units: string): Display =>
  units === 'imperial' ? { value: nToLbf(n), unit: 'lbf' } : { value: n, unit: 'N' };

export const displayVelocity = (mps: number, units: string): Display =>
  units === 'imperial' ? { value: mpsToInPerS(mps), unit: 'in/s' } : { value: mps, unit: 'm/s' };

export const displaySpringRate = (nPerM: number, units: string): Display =>
  units === 'imperial'
    ? { value: nPerMToLbfPerIn(nPerM), unit: 'lbf/in' }
    : { value: nPerM, unit: 'N/m' };

// Fixed-point text as toFixed rounds it; anything that is not a finite number
// (the back end writes non-finite results as null) shows as an em dash.
export function formatNumber(value: unknown, decimals = 1): string {
  return typeof value === 'number' && Number.isFinite(value) ? value.toFixed(decimals) : '—';
}

// The counter keeps ids made in the same millisecond apart; it lives as long as the page.
let idCounter = 0;

export function makeId(prefix: string): string {
  const id = `${prefix}-${Date.now().toString(36)}-${idCounter.toString(36)}`;
  idCounter += 1;
  return id;
}

export function newVehicle(): Vehicle {
  return {
    id: makeId('veh'),
    make: '',
    model: '',
    year: null,
    notes: '',
    wheelbase_m: inToM(110),
    track_front_m: inToM(70),
    track_rear_m: inToM(70),
    mass: {
      AxleSplit: {
        front_axle_kg: 900,
        rear_axle_kg: 1000,
        front_unsprung_kg: 75,
        rear_unsprung_kg: 85,
      },
    },
    added_load: [],
    // Same as the back end's default use case.
    use_case: {
      terrain: { rock_crawl: 1, technical_trail: 1, whoops: 1, high_speed_desert: 1 },
      driving_style: 0.4,
      tire: { diameter_m: 0.9398, pressure_kpa_min: 82.7, pressure_kpa_max: 124.1 },
    },
  };
}

type PistonShockFields = Pick<Piston, 'id' | 'brand' | 'name' | 'bore_m' | 'shaft_m'>;

export function shockFromPiston(piston: PistonShockFields): ShockSetup {
  return {
    brand: piston.brand,
    series: piston.name,
    shock_type: 'Coilover',
    bore_m: piston.bore_m,
    shaft_m: piston.shaft_m,
    stroke_m: inToM(12),
    piston_id: piston.id,
    motion_ratio: { Direct: 1.5 },
    spring: { Single: { rate_n_per_m: lbfPerInToNPerM(250) } },
    shocks_per_corner: 1,
    bypass_tubes: [],
  };
}

type PistonStackFields = Pick<Piston, 'bore_m' | 'bleed_area_min_m2' | 'bleed_area_max_m2'>;

export function defaultStack(piston: PistonStackFields): StackSetup {
  const bore = piston.bore_m;
  const innerD = inToM(0.5);
  const shims = (thicknessIn: number) => [
    { od_m: bore * 0.97, id_m: innerD, thickness_m: inToM(thicknessIn), count: 2, role: 'face' as const },
    { od_m: bore * 0.63, id_m: innerD, thickness_m: inToM(thicknessIn), count: 1, role: 'clamp' as const },
  ];
  return {
    id: makeId('stack'),
    compression: { shims: shims(0.012) },
    rebound: { shims: shims(0.015) },
    bleed_area_m2: (piston.bleed_area_min_m2 + piston.bleed_area_max_m2) / 2,
    gas_pressure_pa: psiToPa(150),
    crossover_gap_m: 0,
  };
}

export const CORNERS: readonly Corner[] = ['FrontLeft', 'FrontRight', 'RearLeft', 'RearRight'];

export const CORNER_LABEL: Readonly<Record<Corner, string>> = {
  FrontLeft: 'FL',
  FrontRight: 'FR',
  RearLeft: 'RL',
  RearRight: 'RR',
};

export const SPRING_FIT_TEXT: Readonly<Record<SpringFit, string>> = {
  Ok: 'spring OK for load',
  TooSoft: 'spring TOO SOFT — frequency below band',
  TooStiff: 'spring TOO STIFF — frequency above band',
};

export interface UnsprungParts {
  wheel: number;
  tire: number;
  brake: number;
  axle: number;
  link: number;
  spring: number;
}

// A link and a spring are carried half by the wheel and half by the body.
export function unsprungTotal(p: UnsprungParts): number {
  return p.wheel + p.tire + p.brake + p.axle + 0.5 * p.link + 0.5 * p.spring;
}

// A shown entry value: rounded to `decimals` places, halves upward, kept as a
// number so that trailing zeros drop (1.5e-6 m² shown in mm² is 1.5).
export function roundTo(value: number, decimals: number): number {
  const scale = 10 ** decimals;
  return Math.round(value * scale) / scale;
}

// What a number entry's text becomes: an empty entry reads as 0, anything
// else as JavaScript's Number reads it (NaN for text that is no number).
// An entry whose text the browser could not read (1e400, letters) has an
// empty value, not 0: with `badInput` it reads as NaN, which a check can refuse.
export function numberFromInput(text: string, badInput = false): number {
  if (badInput) return NaN;
  return text.trim() === '' ? 0 : Number(text);
}
