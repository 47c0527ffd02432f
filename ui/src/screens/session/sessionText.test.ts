import { describe, expect, it } from 'vitest';
import type { CornerTarget, DampingCurve, LoopResult, SuggestedStack, WorstRegion } from '../../types';
import { lbfToN, lbfPerInToNPerM } from '../../units';
import {
  calibrationText,
  convergenceFigures,
  fitRmsText,
  footerText,
  gasRefusal,
  sessionLayers,
  shimLine,
  springFitLine,
  stackFigures,
  targetFigures,
  worstFitText,
} from './sessionText';

const TARGET = {
  sprung_kg: 402.6,
  wheel_rate_n_per_m: lbfPerInToNPerM(199.6),
  natural_freq_hz: 1.4049,
  static_shock_sag_m: 2.004 * 0.0254,
  ride_height_m: 10.26 * 0.0254,
  shaft_damping_comp: 2841.5,
  shaft_damping_rebound: 4262.2,
  spring_fit: 'Ok',
} as CornerTarget;

describe('target figures', () => {
  it.each([
    ['imperial', ['403', '200', '1.40', '2.00″', '10.3″', '2842', '4262'], 'wheel rate lbf/in'],
    ['metric', ['403', '34955', '1.40', '2.00″', '10.3″', '2842', '4262'], 'wheel rate N/m'],
  ] as const)('%s', (units, values, rateLabel) => {
    const figures = targetFigures(TARGET, units);
    expect(figures.map((f) => f.value)).toEqual(values);
    expect(figures.map((f) => f.label)).toEqual([
      'sprung kg', rateLabel, 'ride freq Hz', 'static sag', 'ride height', 'shaft C comp', 'shaft C reb',
    ]);
  });

  it('figures the back end could not compute show a dash, not zero', () => {
    const blank = { ...TARGET, wheel_rate_n_per_m: null, static_shock_sag_m: null, ride_height_m: null, sprung_kg: null };
    expect(targetFigures(blank, 'imperial').map((f) => f.value).slice(0, 5)).toEqual(['—', '—', '1.40', '—', '—']);
  });

  it.each([
    ['Ok', 'spring OK for load', undefined],
    ['TooSoft', 'spring TOO SOFT — frequency below band', 'flag-toosoft'],
    ['TooStiff', 'spring TOO STIFF — frequency above band', 'flag-toostiff'],
  ] as const)('spring fit %s', (fit, text, className) => {
    expect(springFitLine(fit)).toEqual({ text, className });
  });
});

describe('suggested stack texts', () => {
  const region = (inPerS: number, comp: boolean, deltaLbf: number): WorstRegion => ({
    velocity_mps: inPerS * 0.0254,
    is_compression: comp,
    delta_n: lbfToN(deltaLbf),
    relative: 0.1,
  });

  it.each([
    ['one compression region', [region(10, true, 35)], 'imperial', 'Worst fit: C@10in/s +35'],
    ['only the first two', [region(10, true, 35), region(2, false, -12.4), region(20, true, 80)], 'imperial', 'Worst fit: C@10in/s +35, R@2in/s -12'],
    ['metric speeds with two decimals', [region(10, true, 35)], 'metric', 'Worst fit: C@0.25m/s +156'],
    ['metric low speeds that differ', [region(1, true, 140), region(40, true, -144.8)], 'metric', 'Worst fit: C@0.03m/s +623, C@1.02m/s -644'],
    ['exactly on target has no plus', [region(5, false, 0)], 'imperial', 'Worst fit: R@5in/s 0'],
    ['none', [], 'imperial', null],
  ] as const)('worst fit: %s', (_label, regions, units, text) => {
    expect(worstFitText(regions, units)).toBe(text);
  });

  const face = { od_m: 2.27 * 0.0254, id_m: 0.0127, thickness_m: 0.012 * 0.0254, count: 2, role: 'face' as const };
  it.each([
    ['imperial', face, '2× 2.27in OD · 0.012in · face'],
    ['metric', face, '2× 57.66mm OD · 0.305mm · face'],
    ['imperial', { ...face, count: 1, od_m: 1.5 * 0.0254, role: 'clamp' as const }, '1× 1.50in OD · 0.012in · clamp'],
  ] as const)('shim line in %s', (units, shim, text) => {
    expect(shimLine(shim, units)).toBe(text);
  });

  it.each([
    [lbfToN(41.6), 'imperial', 'fit rms 42 lbf'],
    [185.04, 'metric', 'fit rms 185 N'],
    [null, 'imperial', 'fit rms — lbf'],
  ] as const)('fit rms %s %s', (rms, units, text) => {
    expect(fitRmsText(rms, units)).toBe(text);
  });

  it('gas in psi and bleed in mm² whatever the units', () => {
    const stack = { gas_pressure_pa: 150 * 6894.757293168, bleed_area_m2: 1.254e-6 } as SuggestedStack['stack'];
    expect(stackFigures(stack)).toEqual([
      { value: '150', label: 'gas psi' },
      { value: '1.25', label: 'bleed mm²' },
    ]);
  });
});

describe('correction and convergence texts', () => {
  it.each([
    ['partially_calibrated', 0.1234, 'calibration: partially_calibrated · residual 12.3%'],
    ['theoretical', null, 'calibration: theoretical · residual —%'],
  ] as const)('calibration %s', (state, residual, text) => {
    expect(calibrationText({ calibration_state: state, calibration_relative_residual: residual })).toBe(text);
  });

  it.each([
    ['imperial', [{ value: '90', label: 'run 1 rms (lbf)' }, { value: '45', label: 'run 2 rms (lbf)' }]],
    ['metric', [{ value: '400', label: 'run 1 rms (N)' }, { value: '200', label: 'run 2 rms (N)' }]],
  ] as const)('convergence figures in %s', (units, figures) => {
    expect(convergenceFigures([{ rms: 400 }, { rms: 200 }], units)).toEqual(figures);
  });

  it('footer names the vehicle and the corner', () => {
    expect(footerText({ make: 'Toyota', model: 'Tacoma' }, 'RearRight')).toBe('Toyota Tacoma · corner RR');
  });
});

describe('chart layers', () => {
  const c = (tag: number) => ({ grid: { points_mps: [tag] } }) as DampingCurve;
  const target = { target_curve: c(1) } as CornerTarget;
  const suggestion = { predicted: c(2) } as SuggestedStack;
  const loop = { predicted_before: c(3), measured: c(4) } as LoopResult;
  const curves = (t: CornerTarget | null, s: SuggestedStack | null, l: LoopResult | null) =>
    sessionLayers(t, s, l).map((layer) => layer.curve?.grid.points_mps[0] ?? null);

  it.each([
    ['nothing yet', null, null, null, [null, null, null]],
    ['target alone', target, null, null, [1, null, null]],
    ['with a proposal', target, suggestion, null, [1, 2, null]],
    ['after an import the tested prediction and the run', target, suggestion, loop, [1, 3, 4]],
  ])('%s', (_label, t, s, l, want) => {
    expect(curves(t, s, l)).toEqual(want);
  });

  it('names, colours and dashes', () => {
    expect(sessionLayers(null, null, null).map(({ name, color, dashed }) => [name, color, !!dashed])).toEqual([
      ['target', 'var(--target)', true],
      ['suggested', 'var(--suggested)', false],
      ['measured', 'var(--measured)', false],
    ]);
  });
});

describe('gas refusal', () => {
  // NaN is what the gas entry gives for text it cannot read; an empty entry is 0.
  it.each([
    ['text the entry could not read', NaN, 'Gas / IFP (psi) is not a number.'],
    ['an empty entry', 0, ''],
    ['150 psi', 150, ''],
    ['a negative pressure, sent as typed', -20, ''],
    ['a huge pressure, sent as typed', 1e308, ''],
  ])('%s', (_label, psi, message) => {
    expect(gasRefusal(psi)).toBe(message);
  });
});
