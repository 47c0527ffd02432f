import { afterEach, describe, expect, it } from 'vitest';
import { api } from '../../api';
import { numberFromInput } from '../../units';
import { installFakeBridge, removeFakeBridge, type Handler } from '../../test/fakeBridge';
import { piston, shock, vehicle } from '../../test/records';
import { afterEdit } from '../../refusal';
import {
  entryReads,
  loadForms,
  planSave,
  runClone,
  runDelete,
  runSave,
  saveRefusal,
  saveRefusalOf,
  type LibraryCommands,
  type SavePlan,
} from './libraryActions';
import { formToShock, shockToForm, tubeAreaM2, type ShockFormValues } from './shockForm';
import { DIMENSIONS, MASSES, TIRE, YEAR } from './vehicleForm';

afterEach(removeFakeBridge);

const PISTONS = [piston('p-fox', 'Fox 2.5 IBP')];

// The real command table over the fake bridge, with a store stand-in that
// sends list_vehicles and records the selection.
function commands(handlers: Record<string, Handler> = {}) {
  const bridge = installFakeBridge(handlers);
  const selected: string[] = [];
  const cmd: LibraryCommands = {
    ...api,
    refreshVehicles: async () => {
      await api.listVehicles();
    },
    selectVehicle: (id) => {
      selected.push(id);
      bridge.calls.push({ name: 'select', args: { id }, options: undefined });
    },
  };
  return { bridge, cmd, selected };
}

const steps = (b: ReturnType<typeof installFakeBridge>) =>
  b.calls.map((c) => (c.name === 'save_shock' ? `save_shock ${c.args.corner}` : c.name));

const SEVEN = [
  'save_vehicle',
  'save_shock FrontLeft',
  'save_shock FrontRight',
  'save_shock RearLeft',
  'save_shock RearRight',
  'list_vehicles',
  'select',
];

describe('save', () => {
  const v = vehicle('veh-1');
  const front = shockToForm(null, 'p-fox');
  const rear = { ...front, strokeIn: 14, bypass: [{ on_compression: true, area_m2: 4e-6, open_from_fraction: 0.2, open_to_fraction: 0.8 }] };

  it('stores the vehicle, the four corners (right = left), then refreshes and selects', async () => {
    const { bridge, cmd, selected } = commands();
    await runSave(cmd, planSave(v, front, rear, PISTONS)!);
    expect(steps(bridge)).toEqual(SEVEN);
    expect(bridge.calls[0].args).toEqual({ vehicle: v });
    const shocks = bridge.calls.filter((c) => c.name === 'save_shock');
    expect(shocks.every((c) => c.args.vehicleId === 'veh-1')).toBe(true);
    expect(shocks.map((c) => c.args.shock)).toEqual([
      formToShock(front, PISTONS),
      formToShock(front, PISTONS),
      formToShock(rear, PISTONS),
      formToShock(rear, PISTONS),
    ]);
    expect((shocks[2].args.shock as { shock_type: string }).shock_type).toBe('InternalBypass');
    expect(selected).toEqual(['veh-1']);
  });

  it.each([
    ['save_vehicle', 0, 1],
    ['the third save_shock', 3, 4],
  ])('stops at a failing %s', async (_label, failAt, sent) => {
    let n = 0;
    const fail = () => {
      if (n++ === failAt) throw 'disk I/O error';
      return null;
    };
    const { bridge, cmd, selected } = commands({ save_vehicle: fail, save_shock: fail });
    await expect(runSave(cmd, planSave(v, front, rear, PISTONS)!)).rejects.toBe('disk I/O error');
    expect(steps(bridge)).toEqual(SEVEN.slice(0, sent));
    expect(selected).toEqual([]);
  });

  it('sends nothing when a number is out of range and names its entry', async () => {
    const { bridge, cmd, selected } = commands();
    const plan = planSave(v, { ...front, springLbfIn: 1e308 }, rear, PISTONS)!;
    await expect(runSave(cmd, plan)).rejects.toBe('Front shocks: Spring (lbf/in) is out of range. Nothing was saved.');
    expect(bridge.calls).toEqual([]);
    expect(selected).toEqual([]);
  });

  it('plans nothing when no piston is stored', () => {
    expect(planSave(v, front, rear, [])).toBeNull();
  });
});

describe('edit, clone and delete', () => {
  it('reads FrontLeft, then RearLeft after its answer, and makes both forms', async () => {
    const stored = shock({ piston_id: 'p-king', stroke_m: 10 * 0.0254 });
    let frontAnswered = false;
    const { bridge, cmd } = commands({
      get_shock: (args) => {
        if (args.corner === 'FrontLeft') {
          return new Promise((r) => setTimeout(() => ((frontAnswered = true), r(stored)), 5));
        }
        expect(frontAnswered).toBe(true);
        return null;
      },
    });
    const forms = await loadForms(cmd, 'veh-1', 'p-fox');
    expect(bridge.calls.map((c) => c.args)).toEqual([
      { vehicleId: 'veh-1', corner: 'FrontLeft' },
      { vehicleId: 'veh-1', corner: 'RearLeft' },
    ]);
    expect(forms).toEqual({ front: shockToForm(stored, 'p-fox'), rear: shockToForm(null, 'p-fox') });
  });

  it('clones with its own id and make, then refreshes', async () => {
    const { bridge, cmd } = commands();
    await runClone(cmd, vehicle('veh-1'), 36 ** 3);
    expect(steps(bridge)).toEqual(['save_vehicle', 'list_vehicles']);
    expect(bridge.calls[0].args.vehicle).toEqual({ ...vehicle('veh-1'), id: 'veh-1-copy-1000', make: 'Toyota (copy)' });
  });

  it('deletes at once, then refreshes', async () => {
    const { bridge, cmd } = commands();
    await runDelete(cmd, 'veh-1');
    expect(bridge.calls.map((c) => [c.name, c.args])).toEqual([
      ['delete_vehicle', { id: 'veh-1' }],
      ['list_vehicles', {}],
    ]);
  });
});

// A number the record cannot hold is an infinity (a readable entry past
// what its unit turns into) or NaN (text the browser could not read).
describe('the refusal of a save', () => {
  const front = shockToForm(null, 'p-fox');
  const tube = { on_compression: true, area_m2: 4e-6, open_from_fraction: 0.2, open_to_fraction: 0.8 };
  const plan = (change: (p: SavePlan) => void): SavePlan => {
    const p = structuredClone(planSave(vehicle('veh-1'), front, { ...front, mrMode: 'angle', bypass: [tube, tube] }, PISTONS)!);
    change(p);
    return p;
  };
  const axle = (p: SavePlan) => p.vehicle.mass as { AxleSplit: Record<string, number> };
  const range = (entry: string) => `${entry} is out of range. Nothing was saved.`;
  const nan = (entry: string) => `${entry} is not a number. Nothing was saved.`;

  it.each<[string, (p: SavePlan) => void, string | null]>([
    ['every number finite', () => {}, null],
    ['a year of no number', (p) => (p.vehicle.year = NaN), nan('Year')],
    ['a wheelbase', (p) => (p.vehicle.wheelbase_m = Infinity), range('Wheelbase (in)')],
    ['a front axle of no number', (p) => (axle(p).AxleSplit.front_axle_kg = NaN), nan('Front axle')],
    ['a rear axle', (p) => (axle(p).AxleSplit.rear_axle_kg = -Infinity), range('Rear axle')],
    ['a rear unsprung mass', (p) => (axle(p).AxleSplit.rear_unsprung_kg = NaN), nan('Rear unsprung / corner')],
    [
      'the side of the second added load',
      (p) => (p.vehicle.added_load = [{ name: 'a', mass_kg: 1, position_fraction: 0, lateral_bias: 0 }, { name: 'b', mass_kg: 1, position_fraction: 0, lateral_bias: Infinity }]),
      range('Added load 2: -1 left .. 1 right'),
    ],
    ['a terrain weight', (p) => (p.vehicle.use_case.terrain.whoops = NaN), nan('whoops')],
    ['the tire pressure', (p) => (p.vehicle.use_case.tire.pressure_kpa_max = Infinity), range('Tire psi max')],
    ['the tire diameter', (p) => (p.vehicle.use_case.tire.diameter_m = NaN), nan('Tire dia (in)')],
    ['the front spring', (p) => (p.front.spring = { Single: { rate_n_per_m: Infinity } }), range('Front shocks: Spring (lbf/in)')],
    ['the front stroke', (p) => (p.front.stroke_m = NaN), nan('Front shocks: Stroke (in)')],
    ['the front direct ratio', (p) => (p.front.motion_ratio = { Direct: Infinity }), range('Front shocks: Motion ratio')],
    [
      'the rear mount angle',
      (p) => (p.rear.motion_ratio = { Angle: { wheel_to_shock_geom: 1, mount_angle_deg: Infinity } }),
      range('Rear shocks: Motion ratio, mount angle (deg)'),
    ],
    ['the second rear tube', (p) => (p.rear.bypass_tubes[1].area_m2 = NaN), nan('Rear shocks: Bypass tube 2: area mm²')],
    // The first entry on screen decides, and says which of the two it is.
    ['the vehicle before the setups', (p) => ((p.vehicle.track_rear_m = NaN), (p.front.stroke_m = Infinity)), nan('Track R (in)')],
    ['the front setup before the rear', (p) => ((p.rear.stroke_m = NaN), (p.front.bypass_tubes = [{ ...tube, open_to_fraction: NaN }])), nan('Front shocks: Bypass tube 1: open to (frac)')],
    ['an infinity before a NaN', (p) => ((p.vehicle.wheelbase_m = Infinity), (p.vehicle.track_rear_m = NaN)), range('Wheelbase (in)')],
  ])('%s', (_label, change, message) => {
    expect(saveRefusal(plan(change))).toBe(message);
  });

  // A readable number past what the record holds once converted.
  it.each<[string, Partial<ShockFormValues>, Partial<ShockFormValues>, string]>([
    ['a front spring of 1e308 lbf/in', { springLbfIn: 1e308 }, {}, range('Front shocks: Spring (lbf/in)')],
    ['a rear spring of -1e307 lbf/in', {}, { springLbfIn: -1e307 }, range('Rear shocks: Spring (lbf/in)')],
  ])('%s', (_label, f, r, message) => {
    expect(saveRefusal(planSave(vehicle('veh-1'), { ...front, ...f }, { ...front, ...r }, PISTONS)!)).toBe(message);
  });
});

// The browser gives an entry holding 1e400, 1,150, 2O or letters an empty
// value and sets its badInput; such an entry is refused as no number, where
// an empty one reads as before (0, or no year).
describe('entries whose text the browser could not read', () => {
  const form = shockToForm(null, 'p-fox');
  const unread = numberFromInput('', true);
  const nan = (entry: string) => `${entry} is not a number. Nothing was saved.`;

  it.each([YEAR, ...DIMENSIONS, ...MASSES, ...TIRE].map((e) => [e.label, e] as const))('%s', (label, e) => {
    const plan = (badInput: boolean) => planSave(e.read(vehicle('veh-1'), '', badInput), form, form, PISTONS)!;
    expect(saveRefusal(plan(true))).toBe(nan(label));
    expect(saveRefusal(plan(false))).toBeNull();
  });

  const tube = { on_compression: true, area_m2: 4e-6, open_from_fraction: 0.2, open_to_fraction: 0.8 };
  it.each<[string, Partial<ShockFormValues>, Partial<ShockFormValues>, string | null]>([
    ['the front spring', { springLbfIn: unread }, {}, nan('Front shocks: Spring (lbf/in)')],
    ['the rear stroke', {}, { strokeIn: unread }, nan('Rear shocks: Stroke (in)')],
    ['the front direct ratio', { motionRatio: unread }, {}, nan('Front shocks: Motion ratio')],
    ['the rear base geometry', {}, { mrMode: 'angle', geomBase: unread }, nan('Rear shocks: Motion ratio, base wheel/shock geometry')],
    ['the second tube’s area', {}, { bypass: [tube, { ...tube, area_m2: tubeAreaM2(unread) }] }, nan('Rear shocks: Bypass tube 2: area mm²')],
    ['a tube’s closing point', {}, { bypass: [{ ...tube, open_to_fraction: unread }] }, nan('Rear shocks: Bypass tube 1: open to (frac)')],
    // Not written: only the current mode's ratio goes into the setup.
    ['the angle of a direct-mode form', { mountAngleDeg: unread }, {}, null],
  ])('%s', (_label, front, rear, message) => {
    const plan = planSave(vehicle('veh-1'), { ...form, ...front }, { ...form, ...rear }, PISTONS)!;
    expect(saveRefusal(plan)).toBe(message);
  });
});

// Two entries of one shock form that cannot be read: the refusal names the
// one higher on the form (left before right within a row), whatever the
// record's order of their numbers.
describe('the shock form in screen order', () => {
  const form = shockToForm(null, 'p-fox');
  const unread = numberFromInput('', true);
  const tube = { on_compression: true, area_m2: 4e-6, open_from_fraction: 0.2, open_to_fraction: 0.8 };
  const front = (entry: string) => `Front shocks: ${entry} is not a number. Nothing was saved.`;
  it.each<[string, Partial<ShockFormValues>, string]>([
    ['spring and stroke', { springLbfIn: unread, strokeIn: unread }, front('Spring (lbf/in)')],
    ['stroke and direct ratio', { strokeIn: unread, motionRatio: unread }, front('Stroke (in)')],
    ['spring and direct ratio', { springLbfIn: unread, motionRatio: unread }, front('Spring (lbf/in)')],
    ['angle ratio and spring', { mrMode: 'angle', mountAngleDeg: unread, springLbfIn: unread }, front('Spring (lbf/in)')],
    ['base geometry and mount angle', { mrMode: 'angle', geomBase: unread, mountAngleDeg: unread }, front('Motion ratio, base wheel/shock geometry')],
    ['a tube and the direct ratio', { bypass: [{ ...tube, area_m2: unread }], motionRatio: unread }, front('Motion ratio')],
    ['a tube and the stroke', { bypass: [{ ...tube, open_from_fraction: unread }], strokeIn: unread }, front('Stroke (in)')],
    [
      'two tubes',
      { bypass: [{ ...tube, open_to_fraction: unread }, { ...tube, area_m2: unread }] },
      front('Bypass tube 1: open to (frac)'),
    ],
  ])('%s', (_label, change, message) => {
    expect(saveRefusal(planSave(vehicle('veh-1'), { ...form, ...change }, form, PISTONS)!)).toBe(message);
  });
});

// A refusal names its entry; the next edit that makes that entry readable
// takes it away, any other edit leaves it.
describe('which refusal goes at which edit', () => {
  const form = shockToForm(null, 'p-fox');
  const unread = numberFromInput('', true);
  const tube = { on_compression: true, area_m2: 4e-6, open_from_fraction: 0.2, open_to_fraction: 0.8 };
  const axleSplit = (kg: number) => ({ AxleSplit: { front_axle_kg: kg, rear_axle_kg: 1000, front_unsprung_kg: 95, rear_unsprung_kg: 110 } });
  const planOf = (v: Partial<ReturnType<typeof vehicle>>, f: Partial<ShockFormValues> = {}, r: Partial<ShockFormValues> = {}) =>
    planSave({ ...vehicle('veh-1'), ...v }, { ...form, ...f }, { ...form, ...r }, PISTONS)!;

  it.each<[string, SavePlan, SavePlan, boolean]>([
    ['front axle refused, then typed as 1150', planOf({ mass: axleSplit(unread) }), planOf({ mass: axleSplit(1150) }), true],
    [
      'front axle refused, the front spring below it mended',
      planOf({ mass: axleSplit(unread) }, { springLbfIn: unread }),
      planOf({ mass: axleSplit(unread) }),
      false,
    ],
    [
      'front axle refused and mended while the front spring still cannot be read',
      planOf({ mass: axleSplit(unread) }, { springLbfIn: unread }),
      planOf({ mass: axleSplit(1150) }, { springLbfIn: unread }),
      true,
    ],
    ['front spring refused, then typed again as text it cannot read', planOf({}, { springLbfIn: unread }), planOf({}, { springLbfIn: unread }), false],
    ['front spring out of range, then 300', planOf({}, { springLbfIn: 1e308 }), planOf({}, { springLbfIn: 300 }), true],
    ['front spring refused, the rear spring mended', planOf({}, { springLbfIn: unread }, { springLbfIn: 300 }), planOf({}, { springLbfIn: unread }), false],
    ['rear direct ratio refused, the form switched to the angle', planOf({}, {}, { motionRatio: unread }), planOf({}, {}, { motionRatio: unread, mrMode: 'angle' }), true],
    [
      'rear tube 2 refused, tube 2 removed',
      planOf({}, {}, { bypass: [tube, { ...tube, area_m2: unread }] }),
      planOf({}, {}, { bypass: [tube] }),
      true,
    ],
  ])('%s', (_label, refused, edited, goes) => {
    const refusal = saveRefusalOf(refused)!;
    expect(refusal).not.toBeNull();
    expect(afterEdit(refusal, (entry) => entryReads(edited, entry))).toBe(goes ? null : refusal);
  });

  it('a failure of the back end stays at any edit', () => {
    const failure = { text: 'disk I/O error', entry: null };
    expect(afterEdit(failure, () => true)).toBe(failure);
    expect(afterEdit(null, () => true)).toBeNull();
  });
});
