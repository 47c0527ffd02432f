import { describe, expect, it } from 'vitest';
import { vehicle } from '../../test/records';
import type { Vehicle } from '../../types';
import { newVehicle, unsprungTotal } from '../../units';
import {
  cloneVehicle,
  DEFAULT_PARTS,
  DIMENSIONS,
  editorHeading,
  MAKE,
  MASSES,
  rowMake,
  rowName,
  rowRest,
  sprungHint,
  styleLabel,
  terrainLabel,
  TIRE,
  withItem,
  withItemAdded,
  withItemRemoved,
  withStyle,
  withTerrain,
  withUnsprung,
  YEAR,
  type NumberEntry,
} from './vehicleForm';

const byLabel = (entries: readonly NumberEntry[], label: string) => entries.find((e) => e.label === label)!;
const ENTRIES = [YEAR, ...DIMENSIONS, ...MASSES, ...TIRE];
const entry = (label: string) => byLabel(ENTRIES, label);
const PSI_KPA = 6894.757293168 / 1000;

describe('what the entries show', () => {
  const stored = vehicle('v', {
    wheelbase_m: 127.5 * 0.0254,
    track_front_m: 63.49 * 0.0254,
    use_case: {
      terrain: { rock_crawl: 1, technical_trail: 1, whoops: 1, high_speed_desert: 1 },
      driving_style: 0.4,
      tire: { diameter_m: 35.46 * 0.0254, pressure_kpa_min: 12.5 * PSI_KPA, pressure_kpa_max: 124.1 },
    },
  });
  it.each<[string, number | null]>([
    ['Year', 2019],
    ['Wheelbase (in)', 128],
    ['Track F (in)', 63],
    ['Track R (in)', 64],
    ['Front axle', 1100],
    ['Rear axle', 900],
    ['Front unsprung / corner', 80],
    ['Rear unsprung / corner', 90],
    ['Tire dia (in)', 35.5],
    ['Tire psi min', 13],
    ['Tire psi max', 18],
  ])('%s shows %s', (label, shown) => {
    expect(entry(label).show(stored)).toBe(shown);
  });

  it('shows a new vehicle’s defaults', () => {
    const v = newVehicle();
    expect(ENTRIES.map((e) => e.show(v))).toEqual([null, 110, 70, 70, 900, 1000, 75, 85, 37, 12, 18]);
  });
});

describe('what a typed entry stores', () => {
  const base = vehicle('v');
  it.each<[string, string, (v: Vehicle) => unknown, unknown]>([
    ['Year', '2021', (v) => v.year, 2021],
    ['Year', '', (v) => v.year, null],
    // A fraction is left for the back end to refuse.
    ['Year', '2019.5', (v) => v.year, 2019.5],
    ['Wheelbase (in)', '118', (v) => v.wheelbase_m, 118 * 0.0254],
    ['Track F (in)', '', (v) => v.track_front_m, 0],
    ['Track R (in)', '63.25', (v) => v.track_rear_m, 63.25 * 0.0254],
    ['Rear axle', '', (v) => v.mass, { AxleSplit: { front_axle_kg: 1100, rear_axle_kg: 0, front_unsprung_kg: 80, rear_unsprung_kg: 90 } }],
    ['Front unsprung / corner', '71.25', (v) => v.mass, { AxleSplit: { front_axle_kg: 1100, rear_axle_kg: 900, front_unsprung_kg: 71.25, rear_unsprung_kg: 90 } }],
    ['Tire dia (in)', '35', (v) => v.use_case.tire.diameter_m, 35 * 0.0254],
    ['Tire psi min', '15', (v) => v.use_case.tire.pressure_kpa_min, (15 * 6894.757293168) / 1000],
    ['Tire psi max', '', (v) => v.use_case.tire.pressure_kpa_max, 0],
  ])('%s typed "%s"', (label, text, pick, expected) => {
    expect(pick(entry(label).read(base, text))).toEqual(expected);
  });

  it('changes only its own field and leaves the record it read', () => {
    const base2 = vehicle('v');
    const copy = structuredClone(base2);
    const after = entry('Tire psi min').read(base2, '20');
    expect(base2).toEqual(copy);
    expect({ ...after, use_case: base2.use_case }).toEqual(base2);
    expect(after.use_case.tire.diameter_m).toBe(base2.use_case.tire.diameter_m);
    expect(MAKE.read(base2, 'Ford')).toEqual({ ...base2, make: 'Ford' });
  });

  it('a per-corner vehicle shows no mass and is not rewritten', () => {
    const pc = vehicle('pc', { mass: { PerCorner: [1, 2, 3, 4].map((t) => ({ total_kg: t, unsprung_kg: 1 })) } });
    expect(entry('Front axle').show(pc)).toBeNull();
    expect(entry('Front axle').read(pc, '5')).toBe(pc);
  });
});

describe('heading, hint and list row', () => {
  it.each([
    ['empty make', '', 'New vehicle'],
    ['a make', 'Ford', 'Edit vehicle'],
  ])('heading with %s', (_label, make, expected) => {
    expect(editorHeading(vehicle('v', { make }))).toBe(expected);
  });

  it.each<[string, Vehicle, string]>([
    ['new vehicle', newVehicle(), 'Sprung/corner ≈ 375 kg front, 415 kg rear.'],
    ['estimate on the front', withUnsprung(newVehicle(), 'front', unsprungTotal(DEFAULT_PARTS)), 'Sprung/corner ≈ 382 kg front, 415 kg rear.'],
    ['estimate on the rear', withUnsprung(newVehicle(), 'rear', 68.5), 'Sprung/corner ≈ 375 kg front, 432 kg rear.'],
    ['added loads not counted', { ...newVehicle(), added_load: [{ name: 'winch', mass_kg: 40, position_fraction: 0, lateral_bias: 0 }] }, 'Sprung/corner ≈ 375 kg front, 415 kg rear.'],
  ])('hint: %s', (_label, v, expected) => {
    expect(sprungHint(v)).toBe(expected);
  });

  it('applies the estimate unrounded', () => {
    expect(unsprungTotal(DEFAULT_PARTS)).toBe(68.5);
    expect(withUnsprung(newVehicle(), 'front', 68.5).mass).toEqual({
      AxleSplit: { front_axle_kg: 900, rear_axle_kg: 1000, front_unsprung_kg: 68.5, rear_unsprung_kg: 85 },
    });
  });

  it.each([
    ['a part the entry could not read', unsprungTotal({ ...DEFAULT_PARTS, brake: NaN })],
    ['parts too large to add', unsprungTotal({ ...DEFAULT_PARTS, wheel: 1e308, tire: 1e308 })],
  ])('an estimate that is no number (%s) leaves the vehicle as it was', (_label, kg) => {
    const v = newVehicle();
    expect(withUnsprung(v, 'front', kg)).toBe(v);
    expect(withUnsprung(v, 'rear', kg)).toBe(v);
  });

  it.each<[string, Partial<Vehicle>, string, string, string]>([
    ['make, model and year', {}, 'Toyota', ' Tacoma 2019', 'Toyota Tacoma 2019'],
    ['no make, no year', { make: '', year: null }, '—', ' Tacoma ', 'Tacoma'],
    ['nothing but a year', { make: '', model: '', year: 2001 }, '—', '  2001', '2001'],
  ])('row: %s', (_label, over, make, rest, name) => {
    const v = vehicle('v', over);
    expect([rowMake(v), rowRest(v), rowName(v)]).toEqual([make, rest, name]);
  });
});

describe('clone', () => {
  const t1 = 1_700_000_000_000;
  const t2 = t1 + 5000;
  it('appends its own time to the id and "(copy)" to the make, twice for a clone of a clone', () => {
    const v = vehicle('veh-a');
    const c1 = cloneVehicle(v, t1);
    const c2 = cloneVehicle(c1, t2);
    expect([c1.id, c1.make]).toEqual([`veh-a-copy-${t1.toString(36)}`, 'Toyota (copy)']);
    expect([c2.id, c2.make]).toEqual([`veh-a-copy-${t1.toString(36)}-copy-${t2.toString(36)}`, 'Toyota (copy) (copy)']);
    expect({ ...c2, id: v.id, make: v.make }).toEqual(v);
  });

  it('is a deep copy', () => {
    const v = vehicle('veh-a', { added_load: [{ name: 'winch', mass_kg: 40, position_fraction: 0, lateral_bias: 0 }] });
    const c = cloneVehicle(v, t1);
    expect(c.added_load).not.toBe(v.added_load);
    expect(c.mass).not.toBe(v.mass);
    expect(c.use_case.tire).not.toBe(v.use_case.tire);
  });
});

describe('added load and use case', () => {
  const winch = { name: 'winch', mass_kg: 40, position_fraction: 0, lateral_bias: -0.2 };

  it('appends the default item, edits as typed and removes by position', () => {
    const items = withItemAdded([winch]);
    expect(items).toEqual([winch, { name: '', mass_kg: 0, position_fraction: 0.5, lateral_bias: 0 }]);
    expect(withItem(items, 1, { position_fraction: 1.4, name: 'fuel' })[1]).toEqual({
      name: 'fuel',
      mass_kg: 0,
      position_fraction: 1.4,
      lateral_bias: 0,
    });
    expect(withItemRemoved(items, 0)).toEqual([items[1]]);
  });

  it.each([
    ['rock crawl', 1, 'rock crawl (1.0)'],
    ['desert', 2.25, 'desert (2.3)'],
    ['whoops', 0, 'whoops (0.0)'],
  ])('terrain label %s %s', (label, w, expected) => {
    expect(terrainLabel(label, w)).toBe(expected);
  });

  it('labels the style with two decimals', () => {
    expect(styleLabel(0.4)).toBe('Driving style — trail ←→ race (0.40)');
  });

  it('sets one terrain weight or the style and nothing else', () => {
    const v = newVehicle();
    const t = withTerrain(v, 'whoops', 2.5);
    expect(t.use_case.terrain).toEqual({ rock_crawl: 1, technical_trail: 1, whoops: 2.5, high_speed_desert: 1 });
    expect(t.use_case.tire).toBe(v.use_case.tire);
    expect(withStyle(v, 0.85).use_case).toEqual({ ...v.use_case, driving_style: 0.85 });
  });
});
