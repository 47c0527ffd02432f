import { afterEach, describe, expect, it } from 'vitest';
import { api } from '../../api';
import { installFakeBridge, removeFakeBridge, type Handler } from '../../test/fakeBridge';
import { piston, shock, vehicle } from '../../test/records';
import { loadForms, planSave, runClone, runDelete, runSave, type LibraryCommands } from './libraryActions';
import { formToShock, shockToForm } from './shockForm';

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
