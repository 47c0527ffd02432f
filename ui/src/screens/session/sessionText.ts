// Every figure and line the Valving Session screen shows, as text, in the
// chosen units. A value the back end could not compute arrives as null and
// shows as "—" (it must not pass through a conversion, where null reads as 0).
import type { CurveLayer } from '../../components/curveChartModel';
import { vehicleName } from '../../records';
import type { Refusal } from '../../refusal';
import type {
  Corner,
  CornerTarget,
  LoopResult,
  Shim,
  SpringFit,
  StackSetup,
  SuggestedStack,
  Vehicle,
  WorstRegion,
} from '../../types';
import {
  CORNER_LABEL,
  displayForce,
  displaySpringRate,
  displayVelocity,
  formatNumber,
  mToIn,
  mToMm,
  paToPsi,
  SPRING_FIT_TEXT,
  type Units,
} from '../../units';

export const GAS_ENTRY = 'Gas / IFP (psi)';
export const GAS_NOT_A_NUMBER = `${GAS_ENTRY} is not a number.`;

// Why nothing may be sent under this gas pressure: NaN is the entry's text
// it could not read. '' when it may be sent (an empty entry is 0).
export const gasRefusal = (gasPsi: number): string => (Number.isNaN(gasPsi) ? GAS_NOT_A_NUMBER : '');

// The screen's message: a refusal or a failure, and whether it came of a
// measured run (an import, a simulated run or a traced build).
export interface SessionMessage extends Refusal {
  run: boolean;
}

// What the dyno panel tells under its buttons: a measured run's message alone.
export const runMessage = (m: SessionMessage | null): string => (m?.run ? m.text : '');

export interface Figure {
  value: string;
  label: string;
}

const isNumber = (x: unknown): x is number => typeof x === 'number' && Number.isFinite(x);

// `convert` runs only on a real number.
function shown(x: unknown, decimals: number, convert: (n: number) => number = (n) => n): string {
  return isNumber(x) ? formatNumber(convert(x), decimals) : '—';
}

const forceUnit = (units: Units) => displayForce(0, units).unit;
const force = (n: unknown, units: Units, decimals = 0) => shown(n, decimals, (x) => displayForce(x, units).value);

export function targetFigures(t: CornerTarget, units: Units): Figure[] {
  const inches = (m: unknown, decimals: number) => (isNumber(m) ? `${formatNumber(mToIn(m), decimals)}″` : '—');
  return [
    { value: shown(t.sprung_kg, 0), label: 'sprung kg' },
    {
      value: shown(t.wheel_rate_n_per_m, 0, (x) => displaySpringRate(x, units).value),
      label: `wheel rate ${displaySpringRate(0, units).unit}`,
    },
    { value: shown(t.natural_freq_hz, 2), label: 'ride freq Hz' },
    { value: inches(t.static_shock_sag_m, 2), label: 'static sag' },
    { value: inches(t.ride_height_m, 1), label: 'ride height' },
    { value: shown(t.shaft_damping_comp, 0), label: 'shaft C comp' },
    { value: shown(t.shaft_damping_rebound, 0), label: 'shaft C reb' },
  ];
}

const SPRING_FIT_CLASS: Readonly<Record<SpringFit, string | undefined>> = {
  Ok: undefined,
  TooSoft: 'flag-toosoft',
  TooStiff: 'flag-toostiff',
};

export function springFitLine(fit: SpringFit): { text: string; className: string | undefined } {
  return { text: SPRING_FIT_TEXT[fit], className: SPRING_FIT_CLASS[fit] };
}

export function fitRmsText(rms: number | null, units: Units): string {
  return `fit rms ${force(rms, units)} ${forceUnit(units)}`;
}

// "C@10in/s +35": side, speed with its unit, and how far the prediction
// misses the target there (above it with a plus). Shaft speeds in m/s are
// mostly below 1, so metric keeps two decimals ("C@0.03m/s +623").
export function worstRegionText(r: WorstRegion, units: Units): string {
  const v = displayVelocity(isNumber(r.velocity_mps) ? r.velocity_mps : NaN, units);
  const sign = isNumber(r.delta_n) && r.delta_n > 0 ? '+' : '';
  const speed = formatNumber(v.value, units === 'imperial' ? 0 : 2);
  return `${r.is_compression ? 'C' : 'R'}@${speed}${v.unit} ${sign}${force(r.delta_n, units)}`;
}

// The first two regions, or null when there is none.
export function worstFitText(regions: readonly WorstRegion[], units: Units): string | null {
  if (regions.length === 0) return null;
  return `Worst fit: ${regions
    .slice(0, 2)
    .map((r) => worstRegionText(r, units))
    .join(', ')}`;
}

// Shim sizes in inches or in millimetres, as shim makers list them.
function length(m: unknown, decimals: number, units: Units): string {
  return units === 'imperial' ? `${shown(m, decimals, mToIn)}in` : `${shown(m, decimals, mToMm)}mm`;
}

// "2× 2.27in OD · 0.012in · face"
export function shimLine(s: Shim, units: Units): string {
  return `${s.count}× ${length(s.od_m, 2, units)} OD · ${length(s.thickness_m, 3, units)} · ${s.role}`;
}

// Gas in psi and bleed in mm² in either unit system, as they are set on the bench.
export function stackFigures(stack: StackSetup): Figure[] {
  return [
    { value: shown(stack.gas_pressure_pa, 0, paToPsi), label: 'gas psi' },
    { value: shown(stack.bleed_area_m2, 2, (a) => a * 1e6), label: 'bleed mm²' },
  ];
}

export function calibrationText(loop: Pick<LoopResult, 'calibration_state' | 'calibration_relative_residual'>): string {
  return `calibration: ${loop.calibration_state} · residual ${shown(loop.calibration_relative_residual, 1, (r) => r * 100)}%`;
}

export const SUGGESTION_HEADING = 'Suggested stack (buildable)';
export const CORRECTION_HEADING = 'Correction';
export const ON_TARGET_TEXT = 'On target across all zones. Stack is dialed.';

// What the screen says when a press brings a new proposal or a correction:
// the new panel's heading and its line beside it, in the panel's own words.
export const suggestionNews = (s: Pick<SuggestedStack, 'rms_n'>, units: Units): string =>
  `${SUGGESTION_HEADING}, ${fitRmsText(s.rms_n, units)}`;

export function correctionNews(loop: Pick<LoopResult, 'calibration_state' | 'calibration_relative_residual' | 'advice'>): string {
  const news = `${CORRECTION_HEADING}, ${calibrationText(loop)}`;
  return loop.advice.on_target ? `${news}. ${ON_TARGET_TEXT}` : news;
}

export interface ConvergenceEntry {
  rms: number;
}

export function convergenceFigures(entries: readonly ConvergenceEntry[], units: Units): Figure[] {
  return entries.map((e, i) => ({ value: force(e.rms, units), label: `run ${i + 1} rms (${forceUnit(units)})` }));
}

export function footerText(v: Pick<Vehicle, 'make' | 'model'>, corner: Corner): string {
  return `${vehicleName(v)} · corner ${CORNER_LABEL[corner]}`;
}

// Target dashed; "suggested" is what was on the dyno while a loop result is
// shown, else the proposal's prediction; "measured" only with a loop result.
export function sessionLayers(
  target: CornerTarget | null,
  suggestion: SuggestedStack | null,
  loop: LoopResult | null,
): CurveLayer[] {
  return [
    { name: 'target', curve: target?.target_curve ?? null, color: 'var(--target)', dashed: true },
    {
      name: 'suggested',
      curve: loop ? loop.predicted_before : (suggestion?.predicted ?? null),
      color: 'var(--suggested)',
    },
    { name: 'measured', curve: loop?.measured ?? null, color: 'var(--measured)' },
  ];
}
