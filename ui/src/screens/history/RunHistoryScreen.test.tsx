import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useAppStore } from '../../store';
import { installFakeBridge, removeFakeBridge } from '../../test/fakeBridge';
import type { DynoRun, Vehicle } from '../../types';
import { RunHistoryScreen } from './RunHistoryScreen';

const vehicle = (id: string, make: string, model: string, year: number | null): Vehicle =>
  ({ id, make, model, year, notes: '' }) as Vehicle;
const vehicles = [vehicle('veh-a', 'Ford', 'Raptor', 2021), vehicle('veh-b', 'Toyota', 'Tacoma', null)];
const runOf = (id: string, vehicleId: string) =>
  ({ id, vehicle_id: vehicleId, corner: 'FrontLeft', source: 'laba7_csv', piston_id: 'p', gas_pressure_pa: 1e6, temperature_c: null, stack_id: `stack-${id}` }) as DynoRun;

const bodyRows = () => screen.getAllByRole('row').slice(1).map((r) => r.textContent);
const select = () => screen.getByLabelText('Vehicle') as HTMLSelectElement;

afterEach(() => {
  cleanup();
  removeFakeBridge();
  vi.restoreAllMocks();
});

describe('RunHistoryScreen', () => {
  it('lists the selected vehicle’s runs under its setup sheet and follows the shared selection', async () => {
    const bridge = installFakeBridge({ list_runs: (a) => (a.vehicleId === 'veh-a' ? [runOf('r2', 'veh-a'), runOf('r1', 'veh-a')] : []) });
    useAppStore.setState({ vehicles, selectedVehicleId: 'veh-a' });
    await act(async () => render(<RunHistoryScreen />));

    expect(select().value).toBe('veh-a');
    expect([...select().options].map((o) => o.text)).toEqual(['— select —', 'Ford Raptor', 'Toyota Tacoma']);
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe('Setup sheet — Ford Raptor 2021');
    expect(screen.getByText('No notes.')).toBeTruthy();
    expect(bodyRows().map((t) => t?.slice(0, 2))).toEqual(['FL', 'FL']);
    expect(screen.getByText('stack-r2').className).toBe('mono');

    await act(async () => fireEvent.change(select(), { target: { value: 'veh-b' } }));
    expect(useAppStore.getState().selectedVehicleId).toBe('veh-b');
    expect(bodyRows()).toEqual(['No runs logged for this vehicle.']);

    // "— select —" clears the selection for the session screen too.
    await act(async () => fireEvent.change(select(), { target: { value: '' } }));
    expect(useAppStore.getState().selectedVehicleId).toBeNull();
    expect(screen.queryByRole('heading', { level: 2 })).toBeNull();
    expect(bodyRows()).toEqual(['No runs logged for this vehicle.']);
    expect(bridge.calls.map((c) => c.args)).toEqual([{ vehicleId: 'veh-a' }, { vehicleId: 'veh-b' }]);
  });

  it('lists the runs of a selected id whose vehicle is gone, without a sheet', async () => {
    installFakeBridge({ list_runs: () => [runOf('r9', 'veh-gone')] });
    useAppStore.setState({ vehicles, selectedVehicleId: 'veh-gone' });
    await act(async () => render(<RunHistoryScreen />));
    expect(select().value).toBe('');
    expect(screen.queryByRole('button', { name: 'Print / PDF' })).toBeNull();
    expect(bodyRows()).toHaveLength(1);
    expect(screen.getByText('stack-r9')).toBeTruthy();
  });

  it('prints the page and keeps the list when a later listing fails', async () => {
    let fail = false;
    installFakeBridge({
      list_runs: () => {
        if (fail) throw 'database is locked';
        return [runOf('r1', 'veh-a')];
      },
    });
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const print = vi.spyOn(window, 'print').mockImplementation(() => {});
    useAppStore.setState({ vehicles: [{ ...vehicles[0], notes: 'Baja setup' }], selectedVehicleId: 'veh-a' });
    await act(async () => render(<RunHistoryScreen />));

    fireEvent.click(screen.getByRole('button', { name: 'Print / PDF' }));
    expect(print).toHaveBeenCalledTimes(1);
    expect(screen.getByText('Baja setup')).toBeTruthy();

    fail = true;
    await act(async () => useAppStore.setState({ selectedVehicleId: 'veh-x' }));
    expect(logged).toHaveBeenCalled();
    expect(screen.getByText('stack-r1')).toBeTruthy();
  });
});
