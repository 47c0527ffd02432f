import { afterEach, describe, expect, it } from 'vitest';
import { api } from './api';
import { invokeCommand } from './invoke';
import { installFakeBridge, removeFakeBridge } from './test/fakeBridge';

afterEach(removeFakeBridge);

const vehicle = { id: 'veh-1' };
const shock = { brand: 'Fox' };
const stack = { id: 'stack-1' };
const run = { id: 'run-1' };

// method, its arguments, the command it names, the exact argument object it sends
const table: [string, unknown[], string, Record<string, unknown>][] = [
  ['seedDefaults', [], 'seed_defaults', {}],
  ['listVehicles', [], 'list_vehicles', {}],
  ['getVehicle', ['veh-1'], 'get_vehicle', { id: 'veh-1' }],
  ['saveVehicle', [vehicle], 'save_vehicle', { vehicle }],
  ['deleteVehicle', ['veh-1'], 'delete_vehicle', { id: 'veh-1' }],
  ['listPistons', [], 'list_pistons', {}],
  ['savePiston', [{ id: 'p' }], 'save_piston', { piston: { id: 'p' } }],
  ['saveShock', ['veh-1', 'RearLeft', shock], 'save_shock', { vehicleId: 'veh-1', corner: 'RearLeft', shock }],
  ['getShock', ['veh-1', 'FrontRight'], 'get_shock', { vehicleId: 'veh-1', corner: 'FrontRight' }],
  ['computeTarget', ['veh-1', 'FrontLeft'], 'compute_target', { vehicleId: 'veh-1', corner: 'FrontLeft', config: null }],
  ['predict', [shock, 'p', stack], 'predict', { shock, pistonId: 'p', stack }],
  ['shimOptions', ['p'], 'shim_options', { pistonId: 'p' }],
  ['suggest', ['veh-1', 'RearRight', 150], 'suggest', { vehicleId: 'veh-1', corner: 'RearRight', gasPsi: 150, config: null }],
  ['importRunAndCorrect', [run, 200, stack], 'import_run_and_correct', { run, gasPsi: 200, stack, config: null }],
  ['listRuns', ['veh-1'], 'list_runs', { vehicleId: 'veh-1' }],
  ['listInventory', [], 'list_inventory', {}],
  ['saveInventoryRow', [{ id: 'r' }], 'save_inventory_row', { row: { id: 'r' } }],
  ['exportCalibration', [], 'export_calibration', {}],
  ['importCalibration', [{ version: 1, pistons: [] }], 'import_calibration', { backup: { version: 1, pistons: [] } }],
  ['identityCalibration', [], 'identity_calibration', {}],
];

type AnyMethod = (...args: unknown[]) => Promise<unknown>;
const method = (name: string) => (api as unknown as Record<string, AnyMethod>)[name];

describe('api', () => {
  it('covers the 20 commands, one method each', () => {
    expect(Object.keys(api).sort()).toEqual(table.map((row) => row[0]).sort());
    expect(new Set(table.map((row) => row[2])).size).toBe(20);
  });

  it.each(table)('%s sends exactly its keys', async (name, args, command, sent) => {
    const bridge = installFakeBridge({ [command]: () => 'reply' });
    await expect(method(name)(...args)).resolves.toBe('reply');
    expect(bridge.calls).toEqual([{ name: command, args: sent, options: undefined }]);
    expect(Object.keys(bridge.calls[0].args)).toEqual(Object.keys(sent));
  });

  it.each([
    ['computeTarget', ['v', 'FrontLeft', { zeta_comp: 0.3 }]],
    ['suggest', ['v', 'FrontLeft', 150, { zeta_comp: 0.3 }]],
    ['importRunAndCorrect', [run, 150, stack, { zeta_comp: 0.3 }]],
  ])('%s passes a given config, null otherwise', async (name, args) => {
    const bridge = installFakeBridge();
    await method(name)(...args);
    await method(name)(...args.slice(0, -1), null);
    expect(bridge.calls.map((c) => c.args.config)).toEqual([{ zeta_comp: 0.3 }, null]);
  });

  it('hands the failure message through unchanged', async () => {
    installFakeBridge({
      get_shock: () => {
        throw 'no shock setup for FrontLeft';
      },
    });
    await expect(api.getShock('v', 'FrontLeft')).rejects.toBe('no shock setup for FrontLeft');
  });
});

describe('invokeCommand', () => {
  it('passes name, args and options to the shell bridge unchanged', async () => {
    const bridge = installFakeBridge({ predict: (args) => ({ echoed: args }) });
    const args = { pistonId: 'p' };
    const options = { headers: {} };
    await expect(invokeCommand('predict', args, options)).resolves.toEqual({ echoed: args });
    expect(bridge.calls[0].args).toBe(args);
    expect(bridge.calls[0].options).toBe(options);
  });

  it('sends an empty object when given no args', async () => {
    const bridge = installFakeBridge();
    await invokeCommand('list_vehicles');
    expect(bridge.calls[0].args).toEqual({});
  });

  it('rejects with a message when no bridge is installed', async () => {
    removeFakeBridge();
    await expect(invokeCommand('list_vehicles')).rejects.toBe('command bridge not available');
  });
});
