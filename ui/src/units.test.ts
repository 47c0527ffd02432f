import { describe, expect, it, vi } from 'vitest';
import {
  CORNERS,
  CORNER_LABEL,
  M_PER_IN,
  N_PER_LBF,
  N_PER_M_PER_LBF_IN,
  PA_PER_PSI,
  SPRING_FIT_TEXT,
  defaultStack,
  displayForce,
  displaySpringRate,
  displayVelocity,
  formatNumber,
  inPerSToMps,
  inToM,
  lbfPerInToNPerM,
  lbfToN,
  mToIn,
  mToMm,
  makeId,
  mmToM,
  mpsToInPerS,
  nPerMToLbfPerIn,
  nToLbf,
  newVehicle,
  paToPsi,
  psiToPa,
  shockFromPiston,
  numberFromInput,
  roundTo,
  unsprungTotal,
} from './units';

describe('conversions', () => {
  // Exact equality: away from SI divides, toward SI multiplies, no reciprocals.
  it.each([
    ['mToIn', mToIn, 0.0254, 1],
    ['mToIn 1 m', mToIn, 1, 1 / 0.0254],
    ['inToM', inToM, 12, 12 * 0.0254],
    ['mToMm', mToMm, 0.0127, 0.0127 * 1000],
    ['mmToM', mmToM, 12.7, 12.7 / 1000],
    ['mpsToInPerS', mpsToInPerS, 0.254, 0.254 / 0.0254],
    ['inPerSToMps', inPerSToMps, 10, 10 * 0.0254],
    ['nToLbf', nToLbf, 100, 100 / 4.4482216152605],
    ['nToLbf exact', nToLbf, 4.4482216152605, 1],
    ['lbfToN', lbfToN, 3, 3 * 4.4482216152605],
    ['paToPsi', paToPsi, 6894.757293168, 1],
    ['psiToPa', psiToPa, 150, 150 * 6894.757293168],
    ['nPerMToLbfPerIn', nPerMToLbfPerIn, 1000, 1000 / (4.4482216152605 / 0.0254)],
    ['lbfPerInToNPerM', lbfPerInToNPerM, 250, 250 * (4.4482216152605 / 0.0254)],
  ])('%s', (_label, fn, input, expected) => {
    expect(fn(input)).toBe(expected);
  });

  it('keeps the product of 12 in unrounded', () => {
    expect(inToM(12)).toBe(0.30479999999999996);
  });

  it('has the shared constants', () => {
    expect([M_PER_IN, N_PER_LBF, PA_PER_PSI]).toEqual([0.0254, 4.4482216152605, 6894.757293168]);
    expect(N_PER_M_PER_LBF_IN).toBe(N_PER_LBF / M_PER_IN);
  });
});

describe('display helpers', () => {
  it.each([
    ['force imperial', displayForce, 100, 'imperial', 100 / 4.4482216152605, 'lbf'],
    ['force metric', displayForce, 100, 'metric', 100, 'N'],
    ['velocity imperial', displayVelocity, 0.0254, 'imperial', 1, 'in/s'],
    ['velocity metric', displayVelocity, 0.5, 'metric', 0.5, 'm/s'],
    ['spring imperial', displaySpringRate, 1000, 'imperial', 1000 / N_PER_M_PER_LBF_IN, 'lbf/in'],
    ['spring metric', displaySpringRate, 1000, 'metric', 1000, 'N/m'],
    // Only "imperial" is tested for; anything else shows metric.
    ['unknown system shows metric', displayForce, 7, 'furlongs', 7, 'N'],
  ])('%s', (_label, fn, si, units, value, unit) => {
    expect(fn(si, units)).toEqual({ value, unit });
  });
});

describe('formatNumber', () => {
  it.each<[string, unknown, number | undefined, string]>([
    ['default one decimal', 3.14159, undefined, '3.1'],
    ['two decimals', 3.14159, 2, '3.14'],
    ['rounds up across a digit', 99.6, 0, '100'],
    ['exact tie away from zero', 2.5, 0, '3'],
    ['negative tie away from zero', -2.5, 0, '-3'],
    ['binary value below the tie', 1.005, 2, '1.00'],
    ['negative rounding to zero keeps its sign', -0.04, undefined, '-0.0'],
    ['zero', 0, 2, '0.00'],
    ['NaN', NaN, 1, '—'],
    ['infinity', Infinity, 1, '—'],
    ['minus infinity', -Infinity, 1, '—'],
    ['null (non-finite from the back end)', null, 1, '—'],
    ['undefined', undefined, 1, '—'],
    ['numeric text', '3', 1, '—'],
  ])('%s', (_label, value, decimals, expected) => {
    expect(formatNumber(value, decimals)).toBe(expected);
  });
});

describe('makeId and the record defaults', () => {
  it('shares the time part within a millisecond and counts up across prefixes', () => {
    const now = vi.spyOn(Date, 'now').mockReturnValue(1_700_000_000_000);
    try {
      const a = makeId('veh');
      const b = makeId('veh');
      const c = makeId('run');
      const time = (1_700_000_000_000).toString(36);
      const [, ta, na] = a.split('-');
      const [, tb, nb] = b.split('-');
      expect(a.startsWith(`veh-${time}-`)).toBe(true);
      expect(ta).toBe(tb);
      expect(parseInt(nb, 36)).toBe(parseInt(na, 36) + 1);
      expect(c).toBe(`run-${time}-${(parseInt(nb, 36) + 1).toString(36)}`);
    } finally {
      now.mockRestore();
    }
  });

  it('builds a complete new vehicle with its own id each call', () => {
    const v = newVehicle();
    expect(v.id).toMatch(/^veh-[0-9a-z]+-[0-9a-z]+$/);
    expect(newVehicle().id).not.toBe(v.id);
    expect(v).toEqual({
      id: v.id,
      make: '',
      model: '',
      year: null,
      notes: '',
      wheelbase_m: 110 * 0.0254,
      track_front_m: 70 * 0.0254,
      track_rear_m: 70 * 0.0254,
      mass: { AxleSplit: { front_axle_kg: 900, rear_axle_kg: 1000, front_unsprung_kg: 75, rear_unsprung_kg: 85 } },
      added_load: [],
      use_case: {
        terrain: { rock_crawl: 1, technical_trail: 1, whoops: 1, high_speed_desert: 1 },
        driving_style: 0.4,
        tire: { diameter_m: 0.9398, pressure_kpa_min: 82.7, pressure_kpa_max: 124.1 },
      },
    });
  });

  const piston = {
    id: 'fox-2.5',
    brand: 'Fox' as const,
    name: 'Fox 2.5 IBP',
    bore_m: 0.0635,
    shaft_m: 0.0222,
    bleed_area_min_m2: 1e-6,
    bleed_area_max_m2: 3e-6,
  };

  it('previews a piston as a 12 in coilover with a 250 lbf/in spring', () => {
    expect(shockFromPiston(piston)).toEqual({
      brand: 'Fox',
      series: 'Fox 2.5 IBP',
      shock_type: 'Coilover',
      bore_m: 0.0635,
      shaft_m: 0.0222,
      stroke_m: 12 * 0.0254,
      piston_id: 'fox-2.5',
      motion_ratio: { Direct: 1.5 },
      spring: { Single: { rate_n_per_m: 250 * (4.4482216152605 / 0.0254) } },
      shocks_per_corner: 1,
      bypass_tubes: [],
    });
  });

  it('starts a stack from the bore and the middle of the bleed range', () => {
    const s = defaultStack(piston);
    const face = 0.0635 * 0.97;
    const clamp = 0.0635 * 0.63;
    expect(s.id).toMatch(/^stack-/);
    expect(s).toEqual({
      id: s.id,
      compression: {
        shims: [
          { od_m: face, id_m: 0.0127, thickness_m: 0.012 * 0.0254, count: 2, role: 'face' },
          { od_m: clamp, id_m: 0.0127, thickness_m: 0.012 * 0.0254, count: 1, role: 'clamp' },
        ],
      },
      rebound: {
        shims: [
          { od_m: face, id_m: 0.0127, thickness_m: 0.015 * 0.0254, count: 2, role: 'face' },
          { od_m: clamp, id_m: 0.0127, thickness_m: 0.015 * 0.0254, count: 1, role: 'clamp' },
        ],
      },
      bleed_area_m2: 2e-6,
      gas_pressure_pa: 150 * 6894.757293168,
      crossover_gap_m: 0,
    });
    // Field order is the record's declared order.
    expect(Object.keys(s.compression.shims[0])).toEqual(['od_m', 'id_m', 'thickness_m', 'count', 'role']);
  });
});

describe('corners, spring fit and unsprung mass', () => {
  it('orders corners and labels them', () => {
    expect(CORNERS).toEqual(['FrontLeft', 'FrontRight', 'RearLeft', 'RearRight']);
    expect(CORNERS.map((c) => CORNER_LABEL[c])).toEqual(['FL', 'FR', 'RL', 'RR']);
  });

  it('has a sentence for every spring fit', () => {
    expect(SPRING_FIT_TEXT).toEqual({
      Ok: 'spring OK for load',
      TooSoft: 'spring TOO SOFT — frequency below band',
      TooStiff: 'spring TOO STIFF — frequency above band',
    });
  });

  it.each([
    ['typical corner', { wheel: 14, tire: 22, brake: 6, axle: 18, link: 12, spring: 5 }, 68.5],
    ['only link and spring count half', { wheel: 0, tire: 0, brake: 0, axle: 0, link: 3, spring: 1 }, 2],
    ['all zero', { wheel: 0, tire: 0, brake: 0, axle: 0, link: 0, spring: 0 }, 0],
  ])('unsprungTotal: %s', (_label, parts, expected) => {
    expect(unsprungTotal(parts)).toBe(expected);
  });
});

describe('entry values', () => {
  it.each([
    ['bleed area in mm²', 1.5e-6 * 1e6, 3, 1.5],
    ['shim thickness in mm', 0.0003048 * 1000, 3, 0.305],
    ['a whole psi', 150.49, 0, 150],
    ['a half rounds upward', 12.5, 0, 13],
    ['a negative half rounds upward', -2.5, 0, -2],
    ['two decimals', 4.0000001, 2, 4],
  ])('roundTo: %s', (_label, value, decimals, shown) => {
    expect(roundTo(value, decimals)).toBe(shown);
  });

  it.each([
    ['', false, 0],
    ['  ', false, 0],
    ['2.5', false, 2.5],
    ['-3', false, -3],
    ['1e-3', false, 0.001],
    ['abc', false, NaN],
    // The browser's value of an entry holding 1e400 or letters.
    ['', true, NaN],
  ])('numberFromInput(%j, badInput %s)', (text, badInput, value) => {
    expect(numberFromInput(text, badInput)).toBe(value);
  });
});
