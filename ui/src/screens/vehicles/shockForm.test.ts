import { describe, expect, it } from 'vitest';
import { piston, shock } from '../../test/records';
import type { ShockSetup } from '../../types';
import {
  effectiveMotionRatio,
  formToShock,
  shockToForm,
  tubeAreaM2,
  tubeAreaMm2,
  withTube,
  withTubeAdded,
  withTubeRemoved,
  type ShockFormValues,
} from './shockForm';

const N_PER_M_PER_LBF_IN = 4.4482216152605 / 0.0254;
const PISTONS = [piston('p-fox', 'Fox 2.5 IBP'), piston('p-king', 'King 3.0', { brand: 'King', bore_m: 0.0762, shaft_m: 0.0254 })];
const tube = { on_compression: false, area_m2: 6e-6, open_from_fraction: 0.1, open_to_fraction: 0.6 };

describe('shockToForm', () => {
  it('gives the defaults with the caller’s piston when nothing is stored', () => {
    expect(shockToForm(null, 'p-fox')).toEqual({
      pistonId: 'p-fox',
      mrMode: 'direct',
      motionRatio: 1.5,
      geomBase: 1,
      mountAngleDeg: 20,
      springLbfIn: 250,
      strokeIn: 12,
      shocksPerCorner: 1,
      bypass: [],
    });
    expect(shockToForm(undefined, '').pistonId).toBe('');
  });

  it.each<[string, Partial<ShockSetup>, Partial<ShockFormValues>]>([
    ['direct ratio keeps the angle defaults', { motion_ratio: { Direct: 1.8 } }, { mrMode: 'direct', motionRatio: 1.8, geomBase: 1, mountAngleDeg: 20 }],
    [
      'angle form keeps the direct default',
      { motion_ratio: { Angle: { wheel_to_shock_geom: 1.3, mount_angle_deg: 35 } } },
      { mrMode: 'angle', motionRatio: 1.5, geomBase: 1.3, mountAngleDeg: 35 },
    ],
    ['stroke 12.5 in rounds half up', { stroke_m: 12.5 * 0.0254 }, { strokeIn: 13 }],
    ['stroke 12.49 in rounds down', { stroke_m: 12.49 * 0.0254 }, { strokeIn: 12 }],
    ['spring rate to whole lbf/in', { spring: { Single: { rate_n_per_m: 412.6 * N_PER_M_PER_LBF_IN } } }, { springLbfIn: 413 }],
    ['spring of 250 lbf/in written by the form', { spring: { Single: { rate_n_per_m: 250 * N_PER_M_PER_LBF_IN } } }, { springLbfIn: 250 }],
    [
      'dual-rate spring shows 0',
      { spring: { DualRate: { soft_n_per_m: 30000, stiff_n_per_m: 60000, crossover_travel_m: 0.05 } } },
      { springLbfIn: 0 },
    ],
    ['triple spring shows 0', { spring: { Triple: { rates_n_per_m: [1, 2, 3], crossover_travel_m: [0.1, 0.2] } } }, { springLbfIn: 0 }],
    ['stored piston id, even one no piston has', { piston_id: 'gone' }, { pistonId: 'gone' }],
    ['two shocks per corner', { shocks_per_corner: 2 }, { shocksPerCorner: 2 }],
    ['tubes as stored', { bypass_tubes: [tube] }, { bypass: [tube] }],
  ])('%s', (_label, stored, expected) => {
    expect(shockToForm(shock(stored), 'p-fox')).toMatchObject(expected);
  });
});

describe('formToShock', () => {
  const form = (over: Partial<ShockFormValues> = {}): ShockFormValues => ({ ...shockToForm(null, 'p-king'), ...over });

  it('takes brand, series, bore, shaft and id from the chosen piston', () => {
    expect(formToShock(form(), PISTONS)).toEqual({
      brand: 'King',
      series: 'King 3.0',
      shock_type: 'Coilover',
      bore_m: 0.0762,
      shaft_m: 0.0254,
      stroke_m: 12 * 0.0254,
      piston_id: 'p-king',
      motion_ratio: { Direct: 1.5 },
      spring: { Single: { rate_n_per_m: 250 * N_PER_M_PER_LBF_IN } },
      shocks_per_corner: 1,
      bypass_tubes: [],
    });
  });

  it.each<[string, Partial<ShockFormValues>, Partial<ShockSetup>]>([
    ['unknown piston id → the first piston', { pistonId: 'gone' }, { piston_id: 'p-fox', brand: 'Fox', series: 'Fox 2.5 IBP', bore_m: 0.0635, shaft_m: 0.0222 }],
    ['only the angle set in angle mode', { mrMode: 'angle', motionRatio: 1.8, geomBase: 1.2, mountAngleDeg: 30 }, { motion_ratio: { Angle: { wheel_to_shock_geom: 1.2, mount_angle_deg: 30 } } }],
    ['only the direct set in direct mode', { mrMode: 'direct', motionRatio: 1.8, geomBase: 1.2, mountAngleDeg: 30 }, { motion_ratio: { Direct: 1.8 } }],
    ['a tube makes it an internal bypass', { bypass: [tube] }, { shock_type: 'InternalBypass', bypass_tubes: [tube] }],
    ['spring typed in lbf/in', { springLbfIn: 600 }, { spring: { Single: { rate_n_per_m: 600 * N_PER_M_PER_LBF_IN } } }],
    ['nothing clamped', { strokeIn: -3, shocksPerCorner: 2, bypass: [{ ...tube, open_from_fraction: 0.9, open_to_fraction: 0.1 }] }, { stroke_m: -3 * 0.0254, shocks_per_corner: 2, bypass_tubes: [{ ...tube, open_from_fraction: 0.9, open_to_fraction: 0.1 }] }],
  ])('%s', (_label, over, expected) => {
    expect(formToShock(form(over), PISTONS)).toMatchObject(expected);
  });

  it('builds nothing without a piston', () => {
    expect(formToShock(form(), [])).toBeNull();
  });
});

describe('round trips through the form', () => {
  const trip = (stored: ShockSetup) => formToShock(shockToForm(stored, 'p-fox'), PISTONS)!;

  it.each<[string, Partial<ShockSetup>, Partial<ShockSetup>]>([
    ['12.5 in stroke comes back as 13 in', { stroke_m: 12.5 * 0.0254 }, { stroke_m: 13 * 0.0254 }],
    ['250 lbf/in comes back unchanged', { spring: { Single: { rate_n_per_m: 250 * N_PER_M_PER_LBF_IN } } }, { spring: { Single: { rate_n_per_m: 250 * N_PER_M_PER_LBF_IN } } }],
    ['dual rate comes back as a single 0 rate', { spring: { DualRate: { soft_n_per_m: 1, stiff_n_per_m: 2, crossover_travel_m: 0.1 } } }, { spring: { Single: { rate_n_per_m: 0 } } }],
    ['smooth body without tubes becomes a coilover', { shock_type: 'SmoothBody' }, { shock_type: 'Coilover' }],
    ['smooth body with a tube becomes an internal bypass', { shock_type: 'SmoothBody', bypass_tubes: [tube] }, { shock_type: 'InternalBypass', bypass_tubes: [tube] }],
    ['stored series and bore replaced by the piston’s', { piston_id: 'p-king', series: 'old', bore_m: 0.05 }, { series: 'King 3.0', bore_m: 0.0762, brand: 'King' }],
  ])('%s', (_label, stored, expected) => {
    expect(trip(shock(stored))).toMatchObject(expected);
  });

  it('keeps a direct 1.8 through a look at the angle input and back', () => {
    const f = shockToForm(shock({ motion_ratio: { Direct: 1.8 } }), 'p-fox');
    const angle = { ...f, mrMode: 'angle' as const };
    expect([angle.geomBase, angle.mountAngleDeg]).toEqual([1, 20]);
    expect(effectiveMotionRatio(angle).toFixed(2)).toBe('1.06');
    const back = { ...angle, mrMode: 'direct' as const };
    expect(back.motionRatio).toBe(1.8);
    expect(formToShock(back, PISTONS)!.motion_ratio).toEqual({ Direct: 1.8 });
  });

  it('removing the last tube turns the type back to coilover', () => {
    const f = shockToForm(shock({ shock_type: 'InternalBypass', bypass_tubes: [tube] }), 'p-fox');
    expect(formToShock(withTubeRemoved(f, 0), PISTONS)!.shock_type).toBe('Coilover');
  });
});

describe('effectiveMotionRatio', () => {
  const base = shockToForm(null, 'p');
  it.each<[string, Partial<ShockFormValues>, number]>([
    ['direct mode is the direct ratio', { motionRatio: 1.7, geomBase: 3 }, 1.7],
    ['angle 0 is the base geometry', { mrMode: 'angle', geomBase: 1.25, mountAngleDeg: 0 }, 1.25],
    ['angle 60 doubles it', { mrMode: 'angle', geomBase: 1, mountAngleDeg: 60 }, 1 / Math.cos(Math.PI / 3)],
  ])('%s', (_label, over, expected) => {
    expect(effectiveMotionRatio({ ...base, ...over })).toBe(expected);
  });

  it('is not finite at 90 degrees (shown as a dash)', () => {
    expect(Math.abs(effectiveMotionRatio({ ...base, mrMode: 'angle', mountAngleDeg: 90 }))).toBeGreaterThan(1e15);
  });
});

describe('bypass tubes', () => {
  it.each([
    ['4e-6 m² shows 4', 4e-6, 4],
    ['1.5e-6 m² shows 1.5', 1.5e-6, 1.5],
    ['two decimals at most', 1.23456e-6, 1.23],
    ['half up at the second decimal', 2.345e-6, 2.35],
  ])('area %s', (_label, m2, mm2) => {
    expect(tubeAreaMm2(m2)).toBe(mm2);
  });

  it('typed 2.5 mm² stores 2.5e-6 m²', () => {
    expect(tubeAreaM2(2.5)).toBe(2.5e-6);
  });

  it('adds the default tube, edits one and removes by position', () => {
    const f = withTubeAdded(withTubeAdded(shockToForm(null, 'p')));
    expect(f.bypass).toEqual([
      { on_compression: true, area_m2: 4e-6, open_from_fraction: 0.2, open_to_fraction: 0.8 },
      { on_compression: true, area_m2: 4e-6, open_from_fraction: 0.2, open_to_fraction: 0.8 },
    ]);
    const edited = withTube(f, 1, { on_compression: false, open_to_fraction: 0.95 });
    expect(edited.bypass[1]).toEqual({ on_compression: false, area_m2: 4e-6, open_from_fraction: 0.2, open_to_fraction: 0.95 });
    expect(edited.bypass[0]).toBe(f.bypass[0]);
    expect(withTubeRemoved(edited, 0).bypass).toEqual([edited.bypass[1]]);
  });
});
