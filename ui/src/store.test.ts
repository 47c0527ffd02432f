import { afterEach, describe, expect, it } from 'vitest';
import { createAppStore } from './store';
import { deferred, installFakeBridge, removeFakeBridge } from './test/fakeBridge';

afterEach(removeFakeBridge);

const flush = () => new Promise((r) => setTimeout(r, 0));
const LISTS = ['list_vehicles', 'list_pistons', 'list_inventory'];

describe('store', () => {
  it('starts with the page defaults', () => {
    const s = createAppStore().getState();
    expect(s).toMatchObject({
      ready: false,
      units: 'imperial',
      screen: 'session',
      vehicles: [],
      pistons: [],
      inventory: [],
      selectedVehicleId: null,
      selectedCorner: 'FrontLeft',
    });
  });

  it('setters merge their field and keep the rest', () => {
    const store = createAppStore();
    store.getState().setUnits('metric');
    store.getState().setScreen('builder');
    store.getState().selectVehicle('veh-9');
    store.getState().selectCorner('RearRight');
    expect(store.getState()).toMatchObject({
      units: 'metric',
      screen: 'builder',
      selectedVehicleId: 'veh-9',
      selectedCorner: 'RearRight',
      ready: false,
    });
  });

  it('init seeds first, then asks for the three lists together', async () => {
    const seed = deferred();
    const vehicles = deferred();
    const bridge = installFakeBridge({
      seed_defaults: () => seed.promise,
      list_vehicles: () => vehicles.promise,
      list_pistons: () => [{ id: 'p1' }],
      list_inventory: () => [{ id: 'r1' }],
    });
    const store = createAppStore();
    const done = store.getState().init();
    await flush();
    expect(bridge.names()).toEqual(['seed_defaults']);

    seed.resolve(null);
    await flush();
    // All three are in flight before the vehicle list answers.
    expect(bridge.names().slice(1).sort()).toEqual([...LISTS].sort());
    expect(store.getState().pistons).toEqual([{ id: 'p1' }]);
    expect(store.getState().ready).toBe(false);

    vehicles.resolve([{ id: 'veh-b' }, { id: 'veh-a' }]);
    await done;
    expect(store.getState()).toMatchObject({
      ready: true,
      selectedVehicleId: 'veh-b',
      inventory: [{ id: 'r1' }],
    });
    expect(bridge.calls.every((c) => Object.keys(c.args).length === 0)).toBe(true);
  });

  it.each([
    ['no vehicle stored', [], null, null],
    ['first vehicle selected', [{ id: 'veh-new' }, { id: 'veh-old' }], null, 'veh-new'],
    ['existing selection kept', [{ id: 'veh-new' }], 'veh-mine', 'veh-mine'],
  ])('init selection: %s', async (_label, vehicles, preselected, expected) => {
    installFakeBridge({ list_vehicles: () => vehicles, list_pistons: () => [], list_inventory: () => [] });
    const store = createAppStore();
    store.getState().selectVehicle(preselected);
    await store.getState().init();
    expect(store.getState().ready).toBe(true);
    expect(store.getState().selectedVehicleId).toBe(expected);
  });

  it('a failed seed rejects and requests no list', async () => {
    const bridge = installFakeBridge({
      seed_defaults: () => {
        throw 'database is locked';
      },
    });
    const store = createAppStore();
    await expect(store.getState().init()).rejects.toBe('database is locked');
    expect(bridge.names()).toEqual(['seed_defaults']);
    expect(store.getState()).toMatchObject({ ready: false, vehicles: [], pistons: [], inventory: [] });
  });

  it('a failed list rejects init, keeps ready false and keeps the lists that arrived', async () => {
    installFakeBridge({
      list_vehicles: () => [{ id: 'veh-1' }],
      list_pistons: () => {
        throw 'no such table: pistons';
      },
      list_inventory: () => [{ id: 'r1' }],
    });
    const store = createAppStore();
    await expect(store.getState().init()).rejects.toBe('no such table: pistons');
    await flush();
    expect(store.getState()).toMatchObject({
      ready: false,
      vehicles: [{ id: 'veh-1' }],
      pistons: [],
      inventory: [{ id: 'r1' }],
      selectedVehicleId: null,
    });
  });

  it('init runs once however often it is called', async () => {
    const bridge = installFakeBridge({ list_vehicles: () => [], list_pistons: () => [], list_inventory: () => [] });
    const store = createAppStore();
    const first = store.getState().init();
    const second = store.getState().init();
    await Promise.all([first, second]);
    expect(bridge.names().filter((n) => n === 'seed_defaults')).toHaveLength(1);
    expect(bridge.calls).toHaveLength(4);
  });

  it.each([
    ['refreshVehicles', 'list_vehicles', 'vehicles'],
    ['refreshPistons', 'list_pistons', 'pistons'],
    ['refreshInventory', 'list_inventory', 'inventory'],
  ] as const)('%s stores its list, and leaves it on failure', async (action, command, field) => {
    let fail = false;
    installFakeBridge({
      [command]: () => {
        if (fail) throw 'disk I/O error';
        return [{ id: 'x' }];
      },
    });
    const store = createAppStore();
    await store.getState()[action]();
    expect(store.getState()[field]).toEqual([{ id: 'x' }]);
    fail = true;
    await expect(store.getState()[action]()).rejects.toBe('disk I/O error');
    expect(store.getState()[field]).toEqual([{ id: 'x' }]);
  });
});
