import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAppStore } from '../../store';
import { deferred, installFakeBridge, removeFakeBridge, type Handler } from '../../test/fakeBridge';
import { piston, shock, vehicle } from '../../test/records';
import { typeInto, typeUnreadable } from '../../test/typing';
import type { ShockSetup, Vehicle } from '../../types';
import { VehicleLibraryScreen } from './VehicleLibraryScreen';

const PISTONS = [piston('p-fox', 'Fox 2.5 IBP'), piston('p-king', 'King 3.0', { brand: 'King' })];
const initial = useAppStore.getState();

// A back end in memory: vehicles most recently saved first, shocks by id.
function backEnd(start: Vehicle[] = [], extra: Record<string, Handler> = {}) {
  let vehicles = [...start];
  const shocks = new Map<string, ShockSetup>();
  const bridge = installFakeBridge({
    list_vehicles: () => structuredClone(vehicles),
    save_vehicle: ({ vehicle: v }) => {
      const rec = v as Vehicle;
      vehicles = [rec, ...vehicles.filter((x) => x.id !== rec.id)];
      return null;
    },
    delete_vehicle: ({ id }) => {
      vehicles = vehicles.filter((x) => x.id !== id);
      return null;
    },
    save_shock: ({ vehicleId, corner, shock: s }) => {
      shocks.set(`${vehicleId}:${corner}`, s as ShockSetup);
      return null;
    },
    get_shock: ({ vehicleId, corner }) => shocks.get(`${vehicleId}:${corner}`) ?? null,
    ...extra,
  });
  return { bridge, shocks, vehicles: () => vehicles };
}

async function show(vehicles: Vehicle[] = [], pistons = PISTONS) {
  useAppStore.setState({ vehicles, pistons, selectedVehicleId: null });
  render(<VehicleLibraryScreen />);
  await act(async () => {});
}

const flush = () => act(async () => {});
// A row's buttons are named with their vehicle ("edit Toyota Tacoma 2019").
const ROW_BUTTON = /^(edit|clone|del)$/;
const click = async (name: string, nth = 0) => {
  fireEvent.click(screen.getAllByRole('button', { name: ROW_BUTTON.test(name) ? new RegExp(`^${name} `) : name })[nth]);
  await flush();
};
const type = (label: string, value: string) => fireEvent.change(screen.getByLabelText(label), { target: { value } });
const valueOf = (label: string) => (screen.getByLabelText(label) as HTMLInputElement).value;
const editor = () => screen.queryByRole('heading', { name: /^(New|Edit) vehicle$/ });
const rowOf = (text: string) => screen.getByText(text).closest('tr') as HTMLElement;
const button = (name: string) => screen.getByRole('button', { name });

beforeEach(() => useAppStore.setState(initial, true));
afterEach(() => {
  cleanup();
  removeFakeBridge();
  vi.restoreAllMocks();
});

describe('list', () => {
  it('shows the hint row and the count 0 with no vehicles, and no editor', async () => {
    backEnd();
    await show();
    expect(screen.getByRole('heading', { name: 'Vehicle Library' })).toBeTruthy();
    expect(screen.getByText('Full spec entry — mass, use case, per-axle shocks. L/R split evenly.')).toBeTruthy();
    expect(screen.getByRole('heading', { name: 'Vehicles (0)' })).toBeTruthy();
    expect(screen.getByText('No vehicles yet — create one.')).toBeTruthy();
    expect(editor()).toBeNull();
  });

  it('lists make in bold, model and year, with a dash for no make', async () => {
    backEnd();
    await show([vehicle('a'), vehicle('b', { make: '', model: 'Bronco', year: null })]);
    expect(screen.getByRole('heading', { name: 'Vehicles (2)' })).toBeTruthy();
    const rows = screen.getAllByRole('row');
    expect(rows.map((r) => r.querySelector('td')!.textContent)).toEqual(['Toyota Tacoma 2019', '— Bronco ']);
    expect(rows[1].querySelector('b')!.textContent).toBe('—');
    expect(within(rows[0]).getAllByRole('button').map((b) => b.textContent)).toEqual(['edit', 'clone', 'del']);
  });
});

describe('new vehicle', () => {
  it('opens with the defaults; the heading follows the make', async () => {
    backEnd();
    await show();
    await click('+ New vehicle');
    expect(editor()!.textContent).toBe('New vehicle');
    expect(['Make', 'Model', 'Year'].map(valueOf)).toEqual(['', '', '']);
    expect(['Wheelbase (in)', 'Track F (in)', 'Track R (in)'].map(valueOf)).toEqual(['110', '70', '70']);
    expect(['Front axle', 'Rear axle', 'Front unsprung / corner', 'Rear unsprung / corner'].map(valueOf)).toEqual([
      '900',
      '1000',
      '75',
      '85',
    ]);
    expect(['Tire dia (in)', 'Tire psi min', 'Tire psi max'].map(valueOf)).toEqual(['37', '12', '18']);
    expect(screen.getByText('Sprung/corner ≈ 375 kg front, 415 kg rear.')).toBeTruthy();
    expect(screen.getAllByLabelText('Piston').map((s) => (s as HTMLSelectElement).value)).toEqual(['p-fox', 'p-fox']);

    type('Make', 'Ford');
    expect(editor()!.textContent).toBe('Edit vehicle');
    type('Make', '');
    expect(editor()!.textContent).toBe('New vehicle');
  });

  it('estimates the unsprung mass, applies it unrounded and keeps the parts when closed', async () => {
    backEnd();
    await show();
    await click('+ New vehicle');
    await click('Guided unsprung estimator…');
    expect(screen.getByRole('heading', { name: 'Unsprung estimator (kg)' })).toBeTruthy();
    expect(['wheel', 'tire', 'brake', 'axle', 'link (½)', 'spring (½)'].map(valueOf)).toEqual(['14', '22', '6', '18', '12', '5']);
    expect(screen.getByText('68.5')).toBeTruthy();
    expect(screen.getByText('est. unsprung/corner')).toBeTruthy();

    await click('→ front');
    expect(valueOf('Front unsprung / corner')).toBe('68.5');
    expect(screen.getByText('Sprung/corner ≈ 382 kg front, 415 kg rear.')).toBeTruthy();
    // The estimator stays open after applying.
    type('link (½)', '13');
    expect(screen.getByText('69.0')).toBeTruthy();
    await click('→ rear');
    expect(valueOf('Rear unsprung / corner')).toBe('69');

    await click('close');
    expect(screen.queryByText('est. unsprung/corner')).toBeNull();
    await click('Guided unsprung estimator…');
    expect(valueOf('link (½)')).toBe('13');

    // Closing the editor drops them.
    await click('Cancel');
    await click('+ New vehicle');
    await click('Guided unsprung estimator…');
    expect(valueOf('link (½)')).toBe('12');
  });

  it('saves in seven steps, then lists, selects and closes', async () => {
    const be = backEnd();
    await show();
    await click('+ New vehicle');
    type('Make', 'Ford');
    type('Model', 'Raptor');
    type('Year', '2022');
    type('Rear axle', '');
    await click('+ tube (Rear shocks)');
    await click('Save vehicle');

    const names = be.bridge.calls.map((c) => (c.name === 'save_shock' ? `${c.name} ${c.args.corner}` : c.name));
    expect(names).toEqual([
      'save_vehicle',
      'save_shock FrontLeft',
      'save_shock FrontRight',
      'save_shock RearLeft',
      'save_shock RearRight',
      'list_vehicles',
    ]);
    const saved = be.vehicles()[0];
    expect(saved).toMatchObject({ make: 'Ford', model: 'Raptor', year: 2022 });
    expect(saved.mass).toEqual({ AxleSplit: { front_axle_kg: 900, rear_axle_kg: 0, front_unsprung_kg: 75, rear_unsprung_kg: 85 } });
    expect(be.shocks.get(`${saved.id}:RearRight`)).toEqual(be.shocks.get(`${saved.id}:RearLeft`));
    expect(be.shocks.get(`${saved.id}:RearLeft`)!.shock_type).toBe('InternalBypass');
    expect(be.shocks.get(`${saved.id}:FrontLeft`)!.shock_type).toBe('Coilover');
    expect(useAppStore.getState().selectedVehicleId).toBe(saved.id);
    expect(editor()).toBeNull();
    expect(rowOf('Ford').querySelector('td')!.textContent).toBe('Ford Raptor 2022');
  });

  it('without a stored piston: Save is disabled and sends nothing', async () => {
    const be = backEnd();
    await show([], []);
    await click('+ New vehicle');
    const save = screen.getByRole('button', { name: 'Save vehicle' }) as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    expect(screen.getByText('No piston stored: a shock setup needs one.')).toBeTruthy();
    await click('Save vehicle');
    expect(be.bridge.calls).toEqual([]);
    expect(editor()).toBeTruthy();
  });

  it('a failing save leaves the editor as it was and shows the command’s message', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    let n = 0;
    const be = backEnd([], {
      save_shock: () => {
        if (++n === 3) throw 'disk I/O error';
        return null;
      },
    });
    await show();
    await click('+ New vehicle');
    type('Make', 'Ford');
    type('Wheelbase (in)', '120');
    await click('Save vehicle');
    expect(be.bridge.names()).toEqual(['save_vehicle', 'save_shock', 'save_shock', 'save_shock']);
    expect(logged).toHaveBeenCalledWith('save failed', 'disk I/O error');
    expect(screen.getByRole('alert').textContent).toBe('disk I/O error');
    expect(editor()!.textContent).toBe('Edit vehicle');
    expect([valueOf('Make'), valueOf('Wheelbase (in)')]).toEqual(['Ford', '120']);
    expect(useAppStore.getState().selectedVehicleId).toBeNull();
    // The list was not refreshed: nothing after the failing step runs.
    expect(screen.getByText('No vehicles yet — create one.')).toBeTruthy();
  });
});

describe('a refused save', () => {
  const YEAR_REFUSED = 'invalid args `vehicle` for command `save_vehicle`: invalid value: integer `99999999999`, expected u32';

  it('shows the back end’s text until the next Save, which clears it at once', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const held = deferred<null>();
    let saves = 0;
    const be = backEnd([], {
      save_vehicle: ({ vehicle: v }) => {
        if (++saves === 1) throw YEAR_REFUSED;
        return held.promise.then(() => {
          be.vehicles().unshift(v as Vehicle);
          return null;
        });
      },
    });
    await show();
    await click('+ New vehicle');
    type('Make', 'Ford');
    type('Year', '99999999999');
    await click('Save vehicle');
    expect(be.bridge.names()).toEqual(['save_vehicle']);
    expect(screen.getByRole('alert').textContent).toBe(YEAR_REFUSED);
    expect(be.vehicles()).toEqual([]);

    type('Year', '2022');
    await click('Save vehicle');
    expect(screen.queryByRole('alert')).toBeNull();
    await act(async () => held.resolve(null));
    expect(editor()).toBeNull();
    expect(rowOf('Ford').querySelector('td')!.textContent).toBe('Ford  2022');
  });

  it.each([
    // entry label, which of the labels (front form first), typed text, message
    ['Spring (lbf/in)', 1, '1e308', 'Rear shocks: Spring (lbf/in) is out of range. Nothing was saved.'],
    ['Spring (lbf/in)', 0, '-1e307', 'Front shocks: Spring (lbf/in) is out of range. Nothing was saved.'],
    ['Tire psi min', 0, '1e308', 'Tire psi min is out of range. Nothing was saved.'],
  ])('sends no command when %s [%i] reads %s', async (label, index, text, message) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const be = backEnd();
    await show();
    await click('+ New vehicle');
    fireEvent.change(screen.getAllByLabelText(label)[index], { target: { value: text } });
    await click('Save vehicle');
    expect(be.bridge.calls).toEqual([]);
    expect(screen.getByRole('alert').textContent).toBe(message);
    expect(editor()).toBeTruthy();
    // A number the record can hold takes the refusal away.
    fireEvent.change(screen.getAllByLabelText(label)[index], { target: { value: '30' } });
    expect(screen.queryByRole('alert')).toBeNull();
  });

  // A key typed is an input event (the empty Year stays empty: React sees no change).

  it.each([
    // entry label, which of the labels (front form first), message
    ['Spring (lbf/in)', 0, 'Front shocks: Spring (lbf/in) is not a number. Nothing was saved.'],
    ['Stroke (in)', 1, 'Rear shocks: Stroke (in) is not a number. Nothing was saved.'],
    ['Wheelbase (in)', 0, 'Wheelbase (in) is not a number. Nothing was saved.'],
    ['Year', 0, 'Year is not a number. Nothing was saved.'],
    ['Front axle', 0, 'Front axle is not a number. Nothing was saved.'],
    ['Rear unsprung / corner', 0, 'Rear unsprung / corner is not a number. Nothing was saved.'],
  ])('sends no command when %s [%i] holds text the browser could not read', async (label, index, message) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const be = backEnd();
    await show();
    await click('+ New vehicle');
    const entry = screen.getAllByLabelText(label)[index];
    typeUnreadable(entry);
    await click('Save vehicle');
    expect(be.bridge.calls).toEqual([]);
    expect(screen.getByRole('alert').textContent).toBe(message);
    // Another entry edited, or this one still unreadable: the refusal stays.
    typeInto(screen.getByLabelText('Tire dia (in)'), '35', false);
    typeUnreadable(entry);
    expect(screen.getByRole('alert').textContent).toBe(message);

    // A number typed over it takes the refusal away at once, and is saved.
    typeInto(entry, '20', false);
    expect(screen.queryByRole('alert')).toBeNull();
    await click('Save vehicle');
    expect(be.bridge.names()).toHaveLength(6);
    expect(editor()).toBeNull();
  });

  it('an estimate made with a part the browser could not read changes neither axle', async () => {
    const be = backEnd();
    await show();
    await click('+ New vehicle');
    const unsprung = (axle: string) => (screen.getByLabelText(`${axle} unsprung / corner`) as HTMLInputElement).value;
    const before = [unsprung('Front'), unsprung('Rear')];
    await click('Guided unsprung estimator…');
    typeUnreadable(screen.getByLabelText('brake'));
    expect(screen.getByText('—')).toBeTruthy();
    await click('→ front');
    await click('→ rear');
    expect([unsprung('Front'), unsprung('Rear')]).toEqual(before);

    // Readable again, it applies; the vehicle is saved with it.
    typeInto(screen.getByLabelText('brake'), '6', false);
    await click('→ rear');
    expect([unsprung('Front'), unsprung('Rear')]).toEqual([before[0], '68.5']);
    await click('Save vehicle');
    const saved = be.bridge.calls.find((c) => c.name === 'save_vehicle')!.args.vehicle as Vehicle;
    expect(saved.mass).toMatchObject({ AxleSplit: { front_unsprung_kg: Number(before[0]), rear_unsprung_kg: 68.5 } });
  });

  it('leaves no message behind when the editor closes', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    backEnd();
    await show();
    await click('+ New vehicle');
    type('Tire psi max', '1e308');
    await click('Save vehicle');
    expect(screen.getByRole('alert')).toBeTruthy();
    await click('Cancel');
    await click('+ New vehicle');
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('edit', () => {
  const angled = shock({
    piston_id: 'p-king',
    motion_ratio: { Angle: { wheel_to_shock_geom: 1.2, mount_angle_deg: 30 } },
    stroke_m: 14 * 0.0254,
    bypass_tubes: [{ on_compression: false, area_m2: 6e-6, open_from_fraction: 0.1, open_to_fraction: 0.7 }],
  });

  it('shows the stored vehicle and the left-hand setups', async () => {
    const be = backEnd();
    be.shocks.set('a:FrontLeft', angled);
    be.shocks.set('a:RearLeft', shock({ stroke_m: 16 * 0.0254 }));
    be.shocks.set('a:RearRight', shock({ stroke_m: 99 * 0.0254 }));
    await show([vehicle('a')]);
    await click('edit');
    expect(be.bridge.calls.map((c) => c.args.corner)).toEqual(['FrontLeft', 'RearLeft']);
    expect(editor()!.textContent).toBe('Edit vehicle');
    expect(['Make', 'Model', 'Year', 'Wheelbase (in)', 'Track R (in)'].map(valueOf)).toEqual(['Toyota', 'Tacoma', '2019', '127', '64']);
    expect(screen.getAllByLabelText('Stroke (in)').map((i) => (i as HTMLInputElement).value)).toEqual(['14', '16']);
    expect(screen.getAllByLabelText('Piston').map((s) => (s as HTMLSelectElement).value)).toEqual(['p-king', 'p-king']);
    expect((screen.getAllByLabelText('Motion ratio')[0] as HTMLSelectElement).value).toBe('angle');
    expect(screen.getByText('→ MR 1.39')).toBeTruthy();
    expect(screen.getByText('Bypass tubes (1)')).toBeTruthy();
    expect((screen.getByTitle('area mm²') as HTMLInputElement).value).toBe('6');
  });

  it('opens no editor for a vehicle with per-corner masses', async () => {
    const be = backEnd();
    const pc = vehicle('pc', { mass: { PerCorner: [1, 2, 3, 4].map((t) => ({ total_kg: t, unsprung_kg: 1 })) } });
    await show([pc]);
    await click('edit');
    expect(be.bridge.names()).toEqual(['get_shock', 'get_shock']);
    expect(editor()).toBeNull();
    expect(screen.queryByRole('button', { name: 'Save vehicle' })).toBeNull();
  });

  it('a failing read puts the editor back as it was', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    backEnd([], {
      get_shock: ({ vehicleId, corner }) => {
        if (vehicleId === 'b' && corner === 'RearLeft') throw 'database is locked';
        return null;
      },
    });
    await show([vehicle('a'), vehicle('b', { make: 'Jeep' })]);
    await click('edit', 0);
    type('Model', 'Tundra');
    await click('edit', 1);
    expect(logged).toHaveBeenCalledWith('edit failed', 'database is locked');
    expect([valueOf('Make'), valueOf('Model')]).toEqual(['Toyota', 'Tundra']);
  });

  it('answers of an earlier Edit do not replace the forms of a later one', async () => {
    const slow = deferred<ShockSetup | null>();
    const be = backEnd([], {
      get_shock: ({ vehicleId, corner }) => {
        if (vehicleId === 'a' && corner === 'FrontLeft') return slow.promise;
        return vehicleId === 'b' ? shock({ stroke_m: 9 * 0.0254 }) : null;
      },
    });
    await show([vehicle('a'), vehicle('b', { make: 'Jeep' })]);
    await click('edit', 0);
    // The new working copy shows at once; no forms yet, so no panel.
    expect(editor()).toBeNull();
    await click('edit', 1);
    expect(valueOf('Make')).toBe('Jeep');
    expect(screen.getAllByLabelText('Stroke (in)').map((i) => (i as HTMLInputElement).value)).toEqual(['9', '9']);

    await act(async () => slow.resolve(shock({ stroke_m: 20 * 0.0254 })));
    expect(valueOf('Make')).toBe('Jeep');
    expect(screen.getAllByLabelText('Stroke (in)').map((i) => (i as HTMLInputElement).value)).toEqual(['9', '9']);
    expect(be.bridge.names().filter((n) => n === 'get_shock')).toHaveLength(4);
  });

  it('answers of an Edit that arrive after New leave the new vehicle’s forms', async () => {
    const slow = deferred<ShockSetup | null>();
    backEnd([], { get_shock: ({ corner }) => (corner === 'FrontLeft' ? slow.promise : null) });
    await show([vehicle('a')]);
    await click('edit');
    await click('+ New vehicle');
    await act(async () => slow.resolve(shock({ stroke_m: 20 * 0.0254 })));
    await flush();
    expect(editor()!.textContent).toBe('New vehicle');
    expect(screen.getAllByLabelText('Stroke (in)').map((i) => (i as HTMLInputElement).value)).toEqual(['12', '12']);
  });

  it('Save waits for the edited vehicle’s own forms', async () => {
    const slow = deferred<ShockSetup | null>();
    const be = backEnd([], {
      get_shock: ({ vehicleId }) => (vehicleId === 'b' ? slow.promise : null),
    });
    await show([vehicle('a'), vehicle('b', { make: 'Jeep' })]);
    await click('edit', 0);
    await click('edit', 1);
    // B shows over A's forms until its answers come: saving now would write A's shocks to B.
    expect(valueOf('Make')).toBe('Jeep');
    expect((screen.getByRole('button', { name: 'Save vehicle' }) as HTMLButtonElement).disabled).toBe(true);
    await act(async () => slow.resolve(null));
    await act(async () => {});
    expect((screen.getByRole('button', { name: 'Save vehicle' }) as HTMLButtonElement).disabled).toBe(false);
    await click('Save vehicle');
    expect(be.bridge.calls.find((c) => c.name === 'save_vehicle')!.args.vehicle).toMatchObject({ id: 'b', make: 'Jeep' });
  });
});

// The editor's buttons go as it closes: the focus goes back to what opened it.
describe('focus as the editor closes', () => {
  it.each([
    ['Save vehicle after + New vehicle', '+ New vehicle', 'Save vehicle', () => button('+ New vehicle')],
    ['Cancel after + New vehicle', '+ New vehicle', 'Cancel', () => button('+ New vehicle')],
    ['Cancel after edit', 'edit Toyota Tacoma 2019', 'Cancel', () => within(rowOf('Toyota')).getByRole('button', { name: 'edit Toyota Tacoma 2019' })],
  ])('%s', async (_label, opener, closer, focused) => {
    backEnd([vehicle('a')]);
    await show([vehicle('a')]);
    screen.getAllByRole('button', { name: opener })[0].focus();
    await click(opener);
    button(closer).focus();
    await click(closer);
    expect(editor()).toBeNull();
    expect(document.activeElement).toBe(focused());
  });
});

describe('clone and delete', () => {
  it.each([
    ['clone', 'save_vehicle'],
    ['del', 'delete_vehicle'],
  ])('a failing %s shows the command’s message beside its row until the next one', async (button, command) => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    let failing = true;
    const be = backEnd([vehicle('a')], {
      [command]: () => {
        if (failing) throw 'attempt to write a readonly database';
        return null;
      },
    });
    await show(be.vehicles());
    await click(button);
    expect(logged).toHaveBeenCalledWith(`${button === 'del' ? 'delete' : 'clone'} failed`, 'attempt to write a readonly database');
    const alert = screen.getByRole('alert');
    expect(alert.textContent).toBe('attempt to write a readonly database');
    expect(alert.closest('tr')?.dataset.key).toBe('a');
    failing = false;
    await click(button);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('clones without setups and leaves the editor and the selection', async () => {
    vi.spyOn(Date, 'now').mockReturnValue(36 ** 4);
    const be = backEnd([vehicle('a')]);
    await show([vehicle('a')]);
    useAppStore.setState({ selectedVehicleId: 'a' });
    await click('edit');
    type('Model', 'Tundra');
    await click('clone');
    expect(be.bridge.names().slice(2)).toEqual(['save_vehicle', 'list_vehicles']);
    expect(be.vehicles()[0]).toEqual({ ...vehicle('a'), id: 'a-copy-10000', make: 'Toyota (copy)' });
    expect(screen.getByRole('heading', { name: 'Vehicles (2)' })).toBeTruthy();
    expect(valueOf('Model')).toBe('Tundra');
    expect(useAppStore.getState().selectedVehicleId).toBe('a');
  });

  it('deletes at once; the editor closes only when it held that vehicle', async () => {
    const be = backEnd([vehicle('a'), vehicle('b', { make: 'Jeep' })]);
    await show(be.vehicles());
    useAppStore.setState({ selectedVehicleId: 'b' });
    await click('edit', 0);
    fireEvent.click(within(rowOf('Jeep')).getByRole('button', { name: /^del / }));
    await flush();
    expect(be.bridge.calls.slice(2).map((c) => [c.name, c.args])).toEqual([
      ['delete_vehicle', { id: 'b' }],
      ['list_vehicles', {}],
    ]);
    expect(valueOf('Make')).toBe('Toyota');
    await click('del', 0);
    expect(editor()).toBeNull();
    expect(screen.getByText('No vehicles yet — create one.')).toBeTruthy();
    // The selection is left as it was.
    expect(useAppStore.getState().selectedVehicleId).toBe('b');
  });
});
