import { describe, expect, it } from 'vitest';
import { piston } from '../../test/records';
import { pistonCells } from './pistonCells';

const seeded = piston('fox-2.5', 'Fox 2.5 Factory', {
  bore_m: 2.5 * 0.0254,
  shaft_m: 0.625 * 0.0254,
  seat_radius_m: 0.01,
});

describe('pistonCells', () => {
  it('shows a seeded piston in inches with its identity calibration', () => {
    expect(pistonCells(seeded)).toEqual({
      name: 'Fox 2.5 Factory',
      brand: 'Fox',
      bore: '2.50″',
      shaft: '0.625″',
      ports: 4,
      badgeClass: 'badge theoretical',
      badgeText: 'theoretical',
      runs: 0,
      area: '1.00',
      bleed: '1.00',
      cd: '1.00',
      liftOffset: '0 kPa',
    });
  });

  it.each([
    ['partially calibrated', { calibration_state: 'partially_calibrated' as const }, { badgeClass: 'badge partially_calibrated', badgeText: 'partially calibrated' }],
    ['calibrated', { calibration_state: 'calibrated' as const, backing_runs: 3 }, { badgeClass: 'badge calibrated', badgeText: 'calibrated', runs: 3 }],
    ['a 3.0 in bore, 7/8 shaft', { bore_m: 0.0762, shaft_m: 0.875 * 0.0254 }, { bore: '3.00″', shaft: '0.875″' }],
    [
      'fitted scales and a negative offset',
      { calibration: { area_scale: 0.934, bleed_coeff_scale: 1.126, discharge_coeff_scale: 1.005, stack_lift_offset_pa: -12_499 } },
      { area: '0.93', bleed: '1.13', cd: '1.00', liftOffset: '-12 kPa' },
    ],
    [
      'non-finite figures',
      { bore_m: null as unknown as number, shaft_m: Number.NaN, calibration: { area_scale: null as unknown as number, bleed_coeff_scale: 1, discharge_coeff_scale: 1, stack_lift_offset_pa: null as unknown as number } },
      { bore: '—″', shaft: '—″', area: '—', liftOffset: '— kPa' },
    ],
  ])('%s', (_label, change, expected) => {
    expect(pistonCells({ ...seeded, ...change })).toMatchObject(expected);
  });
});
