import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAppStore } from '../../store';
import { deferred, type Handler, installFakeBridge, removeFakeBridge } from '../../test/fakeBridge';
import type { Corner, DynoRun } from '../../types';
import type { Units } from '../../units';
import { curveRms } from './dynoImport';
import { SessionScreen } from './SessionScreen';
import { vehicle } from '../../test/records';
import { GRID, loopAnswer, suggestionAnswer, targetAnswer } from './sessionFixtures';
import { installFakePicture, removeFakePicture } from '../../test/fakePicture';
import { calibrate, choosePicture, clickPlot, press } from '../../test/tracerDriver';
import { typeInto, typeUnreadable } from '../../test/typing';

const VEHICLES = [vehicle('veh-1'), vehicle('veh-2', { make: 'Ford', model: 'Raptor' })];
const initial = useAppStore.getState();

interface Setup {
  handlers?: Record<string, Handler>;
  vehicles?: typeof VEHICLES;
  selected?: string | null;
  corner?: Corner;
  units?: Units;
}

// Answers that work unless a test replaces them.
const DEFAULTS: Record<string, Handler> = {
  compute_target: (a) => targetAnswer(a.corner === 'FrontLeft' ? 400 : 500),
  suggest: () => suggestionAnswer(2.27),
  get_shock: () => ({ piston_id: 'fox-2.5-ib' }),
  import_run_and_correct: () => loopAnswer(2.4, 'Soften low-speed compression.'),
  list_pistons: () => [],
};

async function setup({ handlers = {}, vehicles = VEHICLES, selected = 'veh-1', corner = 'FrontLeft', units = 'imperial' }: Setup = {}) {
  const bridge = installFakeBridge({ ...DEFAULTS, ...handlers });
  useAppStore.setState({ ready: true, vehicles, selectedVehicleId: selected, selectedCorner: corner, units });
  render(<SessionScreen />);
  await act(async () => {});
  return bridge;
}

const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
const click = (name: string) => act(async () => void fireEvent.click(button(name)));
const sprung = () => screen.queryByText('sprung kg')?.previousElementSibling?.textContent ?? null;
const shown = (text: string) => screen.queryByText(text) !== null;
const FEW_ROWS = 'Paste at least two rows: velocity_ips, comp_lbf, reb_lbf.';
// The dyno panel's line under its buttons, the row of the button named; null without one.
const underButtons = (name: string) => button(name).parentElement?.nextElementSibling?.textContent ?? null;
const paste = (text: string) => fireEvent.change(screen.getByRole('textbox', { name: 'Dyno rows' }), { target: { value: text } });

// The tracer opened, calibrated and two compression points traced: 100 lbf at 1 in/s, 800 at 21.5.
async function trace() {
  await click('Trace from image…');
  await choosePicture();
  await calibrate();
  await press('Trace compression (0)');
  await clickPlot(1, 100);
  await clickPlot(21.5, 800);
}

// Target, proposal, one simulated run: the state a corner switch must clear.
async function throughOneImport() {
  await click('Suggest stack');
  await click('Simulate run (demo)');
  expect(shown('Correction')).toBe(true);
  expect(shown('Convergence')).toBe(true);
}

beforeEach(() => useAppStore.setState(initial, true));
afterEach(() => {
  cleanup();
  removeFakeBridge();
  removeFakePicture();
  vi.restoreAllMocks();
});

describe('SessionScreen', () => {
  it('without vehicles shows only the empty choice and the hint, and asks nothing', async () => {
    const bridge = await setup({ vehicles: [], selected: null });
    const select = screen.getByLabelText('Vehicle') as HTMLSelectElement;
    expect([...select.options].map((o) => o.text)).toEqual(['— select —']);
    expect(shown('Select a vehicle. Create one under Vehicles if the list is empty.')).toBe(true);
    expect(screen.queryByRole('button', { name: 'Suggest stack' })).toBeNull();
    expect(bridge.calls).toEqual([]);
  });

  it('shows the target, the vehicle list and the footer; "— select —" drops them', async () => {
    const bridge = await setup();
    expect(bridge.calls[0]).toMatchObject({ name: 'compute_target', args: { vehicleId: 'veh-1', corner: 'FrontLeft', config: null } });
    expect(sprung()).toBe('400');
    const select = screen.getByLabelText('Vehicle') as HTMLSelectElement;
    expect([...select.options].map((o) => [o.value, o.text])).toEqual([
      ['', '— select —'], ['veh-1', 'Toyota Tacoma'], ['veh-2', 'Ford Raptor'],
    ]);
    expect(shown('Toyota Tacoma · corner FL')).toBe(true);
    expect(button('Suggest stack').disabled).toBe(false);

    await act(async () => void fireEvent.change(select, { target: { value: '' } }));
    expect(useAppStore.getState().selectedVehicleId).toBeNull();
    expect(sprung()).toBeNull();
    expect(shown('Select a vehicle. Create one under Vehicles if the list is empty.')).toBe(true);
  });

  it('a selected vehicle no longer in the list is still asked for, without a footer', async () => {
    const bridge = await setup({
      selected: 'veh-gone',
      handlers: { compute_target: () => { throw 'vehicle not found'; } },
    });
    expect(bridge.calls[0].args.vehicleId).toBe('veh-gone');
    expect(shown('vehicle not found')).toBe(true);
    expect(screen.queryByText(/· corner FL$/)).toBeNull();
  });

  it('a corner without a shock shows the back end text, no target and a disabled suggest', async () => {
    await setup({
      corner: 'FrontRight',
      handlers: { compute_target: () => { throw 'no shock setup for FrontRight'; } },
    });
    expect(shown('no shock setup for FrontRight')).toBe(true);
    expect(sprung()).toBeNull();
    expect(shown('No curve yet — pick a vehicle + corner.')).toBe(true);
    expect(button('Suggest stack').disabled).toBe(true);
  });

  it('switching corner clears proposal, loop and convergence at once and keeps the old target until the new one', async () => {
    const slow = deferred();
    await setup({
      handlers: { compute_target: (a) => (a.corner === 'FrontLeft' ? targetAnswer(400) : slow.promise) },
    });
    await throughOneImport();
    paste('1, 100, 200');

    await click('FR');
    expect(shown('Suggested stack (buildable)')).toBe(false);
    expect(shown('Correction')).toBe(false);
    expect(shown('Convergence')).toBe(false);
    expect(sprung()).toBe('400');
    expect(button('Simulate run (demo)').disabled).toBe(true);

    await act(async () => slow.resolve(targetAnswer(500)));
    expect(sprung()).toBe('500');
    expect(shown('Toyota Tacoma · corner FR')).toBe(true);
    expect((screen.getByRole('textbox', { name: 'Dyno rows' }) as HTMLTextAreaElement).value).toBe('1, 100, 200');
  });

  it('"Trace from image…" opens the tracer frame in place of the import panel; close brings the text back', async () => {
    await setup();
    expect(button('Trace from image…').disabled).toBe(true);
    await click('Suggest stack');
    paste('3, 4, 5');
    await click('Trace from image…');
    expect(screen.getByRole('heading', { name: 'Trace from graph image' })).toBeTruthy();
    expect(screen.queryByRole('heading', { name: 'Dyno import' })).toBeNull();
    expect(button('close').className).toBe('btn ghost');
    await click('close');
    expect((screen.getByRole('textbox', { name: 'Dyno rows' }) as HTMLTextAreaElement).value).toBe('3, 4, 5');
  });

  it('a traced curve closes the tracer and is imported like pasted rows; traced after a corner switch it imports nothing', async () => {
    installFakePicture();
    const bridge = await setup();
    await click('Suggest stack');
    await trace();
    await act(async () => void fireEvent.click(button('Build curve → import & correct')));
    expect(screen.queryByRole('heading', { name: 'Trace from graph image' })).toBeNull();
    expect(shown('Correction')).toBe(true);
    const run = bridge.calls.find((c) => c.name === 'import_run_and_correct')!.args.run as DynoRun;
    expect(run.source).toBe('laba7_csv');
    expect(run.curve.grid.points_mps).toEqual(GRID);
    expect(run.curve.compression_n[0]).toBeCloseTo(100 * 4.4482216152605, 6);
    expect(run.curve.compression_n.at(-1)).toBeCloseTo(800 * 4.4482216152605, 6);
    expect(run.curve.rebound_n.every((f) => f === 0)).toBe(true);

    await trace();
    await click('RL');
    const before = bridge.calls.length;
    await act(async () => void fireEvent.click(button('Build curve → import & correct')));
    expect(screen.getByRole('heading', { name: 'Dyno import' })).toBeTruthy();
    expect(bridge.calls.slice(before).map((c) => c.name)).toEqual([]);
  });

  it('gas the entry cannot read sends no suggestion and no measured run, and keeps a traced curve in its tracer, saying why where pressed', async () => {
    installFakePicture();
    const bridge = await setup();
    await click('Suggest stack');
    const gas = screen.getByLabelText('Gas / IFP (psi)');
    gas.focus();
    act(() => typeUnreadable(gas)); // "0.2O"
    const GAS = 'Gas / IFP (psi) is not a number.';
    const alert = () => screen.queryByRole('alert')?.textContent ?? null;

    // "Suggest stack" sits right above the error place: said there alone.
    await click('Suggest stack');
    expect(alert()).toBe(GAS);
    expect(underButtons('Import & correct')).toBeNull();
    paste('1, 100, 200\n3, 260, 420');
    for (const name of ['Import & correct', 'Simulate run (demo)']) {
      await click(name);
      expect(alert()).toBe(GAS);
      expect(underButtons(name)).toBe(GAS);
    }
    await trace();
    await click('Build curve → import & correct');
    expect(alert()).toBe(GAS);
    // Said in the tracer too, beside the button the user pressed.
    const besideBuild = () => button('Build curve → import & correct').previousElementSibling?.textContent;
    expect(besideBuild()).toBe(GAS);
    expect(screen.getByRole('heading', { name: 'Trace from graph image' })).toBeTruthy();
    expect(button('Trace compression (2)')).toBeTruthy();
    expect(bridge.names()).toEqual(['compute_target', 'suggest']);
    expect(shown('Correction')).toBe(false);
    // The next click in the tracer takes its copy away, as for its own refusals.
    await click('undo reb');
    expect(besideBuild()).not.toBe(GAS);
    expect(alert()).toBe(GAS);
    await click('Build curve → import & correct');
    expect(besideBuild()).toBe(GAS);

    // Text it still cannot read keeps the refusal; a number typed over it
    // takes both copies away at once, before any press.
    act(() => typeUnreadable(gas));
    expect(alert()).toBe(GAS);
    act(() => typeInto(gas, '180', false));
    expect(screen.queryByText(GAS)).toBeNull();
    expect(besideBuild()).not.toBe(GAS);
    await click('Build curve → import & correct');
    expect(bridge.names().slice(2)).toEqual(['get_shock', 'import_run_and_correct', 'list_pistons']);
    expect(bridge.calls.find((c) => c.name === 'import_run_and_correct')!.args.gasPsi).toBe(180);
    await click('Suggest stack');
    expect(bridge.calls.at(-1)!.args.gasPsi).toBe(180);
  });

  // Which edit of the gas entry takes the screen's message away.
  const failing: Record<string, Handler> = {
    import_run_and_correct: () => {
      throw 'vehicle not found';
    },
  };
  it.each<[string, string, Record<string, Handler>, string, string | null]>([
    ['a refusal, the entry mended', 'Import & correct', {}, '150', null],
    ['a refusal, the entry emptied (reads as 0)', 'Import & correct', {}, '', null],
    ['a refusal of a suggestion, the entry mended', 'Suggest stack', {}, '150', null],
    ['a failure of the back end, the gas edited', 'Import & correct', failing, '160', 'vehicle not found'],
  ])('%s', async (_label, pressed, handlers, typed, left) => {
    await setup({ handlers });
    await click('Suggest stack');
    paste('1, 100, 200\n3, 260, 420');
    const gas = screen.getByLabelText('Gas / IFP (psi)');
    gas.focus();
    // Refused for the gas, or sent with a readable one and failed.
    if (handlers !== failing) act(() => typeUnreadable(gas));
    await click(pressed);
    expect(screen.getByRole('alert').textContent).not.toBe('');
    act(() => typeInto(gas, typed, false));
    expect(screen.queryByRole('alert')?.textContent ?? null).toBe(left);
    expect(underButtons('Import & correct')).toBe(left);
  });

  it('an earlier error stays after a later target, until the next suggestion starts', async () => {
    await setup({
      corner: 'FrontRight',
      handlers: {
        compute_target: (a) => {
          if (a.corner === 'FrontRight') throw 'no shock setup for FrontRight';
          return targetAnswer(400);
        },
      },
    });
    await click('FL');
    expect(sprung()).toBe('400');
    expect(shown('no shock setup for FrontRight')).toBe(true);
    await click('Suggest stack');
    expect(shown('no shock setup for FrontRight')).toBe(false);
  });

  it('a failed suggest keeps the previous proposal and loop result', async () => {
    let fail = false;
    await setup({
      handlers: {
        suggest: () => {
          if (fail) throw 'piston fox-2.5-ib not found';
          return suggestionAnswer(2.27);
        },
      },
    });
    await throughOneImport();
    fail = true;
    await click('Suggest stack');
    expect(shown('piston fox-2.5-ib not found')).toBe(true);
    expect(shown('2× 2.27in OD · 0.012in · face')).toBe(true);
    expect(shown('Soften low-speed compression.')).toBe(true);
    expect(button('Suggest stack').disabled).toBe(false);
  });

  it('apply takes the corrected stack as the proposal and keeps the convergence list', async () => {
    const bridge = await setup();
    await throughOneImport();
    const before = bridge.calls.length;
    await click('Apply correction → new suggested stack');
    expect(bridge.calls.length).toBe(before);
    expect(shown('Correction')).toBe(false);
    expect(shown('2× 2.40in OD · 0.012in · face')).toBe(true);
    expect(screen.getByText('run 1 rms (lbf)')).toBeTruthy();
    await click('Simulate run (demo)');
    expect(screen.getByText('run 2 rms (lbf)')).toBeTruthy();
  });

  it('imports pasted rows as lbf in metric too, with the tested stack gas and the field gas apart', async () => {
    const bridge = await setup({ units: 'metric' });
    await click('Suggest stack');
    fireEvent.change(screen.getByLabelText('Gas / IFP (psi)'), { target: { value: '180' } });
    paste('1, 100, 200\n25, 100, 200');
    await click('Import & correct');

    expect(bridge.names().slice(-3)).toEqual(['get_shock', 'import_run_and_correct', 'list_pistons']);
    const call = bridge.calls.find((c) => c.name === 'import_run_and_correct')!;
    const run = call.args.run as DynoRun;
    expect(call.args.gasPsi).toBe(180);
    expect(call.args.stack).toEqual(suggestionAnswer(2.27).stack);
    expect(call.args.config).toBeNull();
    expect(run).toMatchObject({ vehicle_id: 'veh-1', corner: 'FrontLeft', stack_id: 'suggested', piston_id: 'fox-2.5-ib' });
    expect(run.gas_pressure_pa).toBe(150 * 6894.757293168);
    expect(new Set(run.curve.compression_n)).toEqual(new Set([100 * 4.4482216152605]));
    // The convergence figure is the RMS of the answer's measured against its target, in N.
    const loop = loopAnswer(2.4, '');
    expect(screen.getByText('run 1 rms (N)').previousElementSibling!.textContent).toBe(
      curveRms(loop.measured, loop.target).toFixed(0),
    );
    // The text stays for the next pass.
    expect((screen.getByRole('textbox', { name: 'Dyno rows' }) as HTMLTextAreaElement).value).toBe('1, 100, 200\n25, 100, 200');
  });

  it('sends gas 0 when the field is emptied; one row imports nothing and says why', async () => {
    const bridge = await setup();
    fireEvent.change(screen.getByLabelText('Gas / IFP (psi)'), { target: { value: '' } });
    await click('Suggest stack');
    expect(bridge.calls.find((c) => c.name === 'suggest')!.args.gasPsi).toBe(0);
    paste('1, 100, 200');
    await click('Import & correct');
    expect(bridge.names()).not.toContain('get_shock');
    expect(shown(FEW_ROWS)).toBe(true);
    // It stays while the text is mended, and goes with the next import that reads two rows.
    paste('1, 100, 200\n3, 260, 420');
    expect(shown(FEW_ROWS)).toBe(true);
    await click('Import & correct');
    expect(shown(FEW_ROWS)).toBe(false);
    expect(bridge.names().slice(-3)).toEqual(['get_shock', 'import_run_and_correct', 'list_pistons']);
    paste('   \n ');
    expect(button('Import & correct').disabled).toBe(true);
  });

  it.each([
    ['decimal commas', 'v;comp;reb\n1,5;95,2;140,8\n3,0;200,5;300,1',
      'Decimal commas are not read; decimals take a point (line 2: "1,5;95,2;140,8").'],
    ['thousands separators', 'v\tcomp\treb\n1\t95.2\t140.8\n3\t700\t1’180.5',
      'Thousands separators are not read; write numbers without them, as 1180.5 (line 3: "3\t700\t1’180.5").'],
  ])('refuses rows with %s under the buttons and sends nothing; rows with points then import', async (_label, text, refusal) => {
    const bridge = await setup();
    await click('Suggest stack');
    paste(text);
    await click('Import & correct');
    expect(underButtons('Import & correct')).toBe(refusal);
    expect(bridge.names()).toEqual(['compute_target', 'suggest']);
    paste('v;comp;reb\n1.5;95.2;140.8\n3.0;200.5;300.1');
    await click('Import & correct');
    expect(underButtons('Import & correct')).toBeNull();
    expect(bridge.names().slice(-3)).toEqual(['get_shock', 'import_run_and_correct', 'list_pistons']);
  });

  it.each([
    ['a header and a lone row', 'velocity_ips, comp_lbf, reb_lbf\n1, 100, 200', FEW_ROWS, ['Simulate run (demo)']],
    ['a short line and a lone row', '1, 100\n3, 260, 420',
      'A row takes three numbers: velocity_ips, comp_lbf, reb_lbf (line 1: "1, 100").', ['Trace from image…', 'close']],
  ])('%s: the message, nothing sent; gone with the next import of another kind', async (_label, text, message, next) => {
    const bridge = await setup();
    await click('Suggest stack');
    paste(text);
    await click('Import & correct');
    expect(shown(message)).toBe(true);
    expect(bridge.names()).toEqual(['compute_target', 'suggest']);
    for (const name of next) await click(name);
    expect(shown(message)).toBe(false);
  });

  it.each([
    ['a failed import adds no figure and keeps the previous loop', 'import_run_and_correct', 'vehicle not found', 1],
    ['a failed pistons refresh keeps the new loop and figure', 'list_pistons', 'database is locked', 2],
  ])('%s', async (_label, failing, message, figures) => {
    let fail = false;
    await setup({
      handlers: {
        [failing]: (a) => {
          if (fail) throw message;
          return DEFAULTS[failing](a);
        },
      },
    });
    await throughOneImport();
    fail = true;
    await click('Simulate run (demo)');
    // In the screen's error place, and under the button pressed.
    expect(screen.getByRole('alert').textContent).toBe(message);
    expect(underButtons('Simulate run (demo)')).toBe(message);
    expect(screen.queryAllByText(/^run \d rms/)).toHaveLength(figures);
    expect(shown('Soften low-speed compression.')).toBe(true);
    expect(button('Simulate run (demo)').disabled).toBe(false);
  });
});

// Every message a press brings is said: refusals and failures as alerts,
// results in the status region; and the focus comes back after a press
// whose button was disabled while it ran, or went with its panel.
describe('as a screen reader meets it', () => {
  const PROPOSAL = 'Suggested stack (buildable), fit rms 27 lbf';
  const CORRECTION = 'Correction, calibration: partially_calibrated · residual 12.3%';
  const said = (role: 'alert' | 'status') => screen.queryByRole(role)?.textContent ?? null;

  it.each<[string, Record<string, Handler>, () => Promise<void>, string | null, string | null]>([
    ['a new proposal', {}, () => click('Suggest stack'), null, PROPOSAL],
    ['a correction', {}, throughOneImport, null, CORRECTION],
    [
      'the corrected stack taken',
      {},
      async () => {
        await throughOneImport();
        await click('Apply correction → new suggested stack');
      },
      null,
      PROPOSAL,
    ],
    [
      'a failed proposal',
      { suggest: () => { throw 'no shock setup for FrontLeft'; } },
      () => click('Suggest stack'),
      'no shock setup for FrontLeft',
      '',
    ],
    [
      'rows too few to import',
      {},
      async () => {
        await click('Suggest stack');
        paste('1, 120, 180');
        await click('Import & correct');
      },
      FEW_ROWS,
      PROPOSAL,
    ],
  ])('%s', async (_label, handlers, act_, alert, status) => {
    await setup({ handlers });
    // There before anything is to be said, so that the first result is heard.
    expect(said('status')).toBe('');
    await act_();
    expect([said('alert'), said('status')]).toEqual([alert, status]);
  });

  // The browser drops the focus of a button as it is disabled.
  const pressAndLoseFocus = async (name: string) => {
    button(name).focus();
    await act(async () => {
      fireEvent.click(button(name));
      button(name).blur();
    });
  };

  it.each(['Suggest stack', 'Simulate run (demo)', 'Import & correct'])('%s has the focus again once its answer is in', async (name) => {
    const run = deferred();
    const suggestion = name === 'Suggest stack' ? deferred() : null;
    await setup({ handlers: { ...(suggestion && { suggest: () => suggestion.promise }), import_run_and_correct: () => run.promise } });
    if (!suggestion) {
      await click('Suggest stack');
      paste('1, 120, 180\n3, 260, 420');
    }
    await pressAndLoseFocus(name);
    expect(document.activeElement).toBe(document.body);
    await act(async () => (suggestion ? suggestion.resolve(suggestionAnswer(2.27)) : run.resolve(loopAnswer(2.4, 'x'))));
    expect(document.activeElement).toBe(button(name));
  });

  it('a user who has moved on keeps the focus where it is', async () => {
    const answer = deferred();
    await setup({ handlers: { suggest: () => answer.promise } });
    await pressAndLoseFocus('Suggest stack');
    const gas = screen.getByLabelText('Gas / IFP (psi)');
    gas.focus();
    await act(async () => answer.resolve(suggestionAnswer(2.27)));
    expect(document.activeElement).toBe(gas);
  });

  it('the corrected stack taken brings the focus to the new proposal', async () => {
    await setup();
    await throughOneImport();
    button('Apply correction → new suggested stack').focus();
    await click('Apply correction → new suggested stack');
    expect(document.activeElement).toBe(screen.getByRole('heading', { name: 'Suggested stack (buildable)' }));
  });

  it('the tracer takes the focus as it opens, and gives it back to its button as it closes', async () => {
    await setup();
    await click('Suggest stack');
    button('Trace from image…').focus();
    await click('Trace from image…');
    expect(document.activeElement).toBe(button('Choose image…'));
    await click('close');
    expect(document.activeElement).toBe(button('Trace from image…'));
  });
});

describe('answers for an earlier choice', () => {
  it('a late target of the previous corner is not shown', async () => {
    const slow = deferred();
    await setup({ handlers: { compute_target: (a) => (a.corner === 'FrontLeft' ? slow.promise : targetAnswer(500)) } });
    await click('FR');
    expect(sprung()).toBe('500');
    await act(async () => slow.reject('no shock setup for FrontLeft'));
    expect(sprung()).toBe('500');
    expect(shown('no shock setup for FrontLeft')).toBe(false);
  });

  it.each([
    ['a suggestion', 'suggest', () => suggestionAnswer(2.27), false, []],
    ['a failed suggestion', 'suggest', 'piston x not found', false, [['suggestion for veh-1 FrontLeft failed', 'piston x not found']]],
    ['an import', 'import_run_and_correct', () => loopAnswer(2.4, 'Soften low-speed compression.'), true, []],
    ['a failed import', 'import_run_and_correct', 'vehicle not found', false, [['measured run for veh-1 FrontLeft failed', 'vehicle not found']]],
  ] as const)('%s arriving after a corner switch is dropped and busy still ends', async (_label, command, answer, refreshed, logged) => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {}); // a failure is logged
    const slow = deferred();
    const bridge = await setup({ handlers: { [command]: () => slow.promise } });
    await click('Suggest stack');
    if (command === 'import_run_and_correct') await click('Simulate run (demo)');
    expect(button('Suggest stack').disabled).toBe(true);

    await click('RL');
    await act(async () => (typeof answer === 'string' ? slow.reject(answer) : slow.resolve(answer())));
    expect(shown('Suggested stack (buildable)')).toBe(false);
    expect(shown('Correction')).toBe(false);
    expect(shown('Convergence')).toBe(false);
    if (typeof answer === 'string') expect(shown(answer)).toBe(false);
    expect(button('Suggest stack').disabled).toBe(false);
    // The recalibrated piston is stored whatever the screen shows, so the list is refreshed.
    expect(bridge.names().includes('list_pistons')).toBe(refreshed);
    expect(errors.mock.calls).toEqual(logged);
  });

  const MOVING_ON = [
    ['the corner', () => click('RL')],
    ['the vehicle', () => act(async () => void fireEvent.change(screen.getByLabelText('Vehicle'), { target: { value: 'veh-2' } }))],
  ] as const;

  it.each(MOVING_ON)('a run started before %s changed is still sent for the choice it was started under', async (_label, moveOn) => {
    const shockAnswer = deferred();
    const bridge = await setup({ handlers: { get_shock: () => shockAnswer.promise } });
    await click('Suggest stack');
    fireEvent.change(screen.getByLabelText('Gas / IFP (psi)'), { target: { value: '180' } });
    await click('Simulate run (demo)');
    await moveOn();
    await act(async () => shockAnswer.resolve({ piston_id: 'fox-2.5-ib' }));

    const call = bridge.calls.find((c) => c.name === 'import_run_and_correct');
    expect(call).toBeDefined();
    expect(call!.args.run).toMatchObject({ vehicle_id: 'veh-1', corner: 'FrontLeft', stack_id: 'suggested', piston_id: 'fox-2.5-ib' });
    expect(call!.args.stack).toEqual(suggestionAnswer(2.27).stack);
    expect(call!.args.gasPsi).toBe(180);
    // Its answer belongs to the earlier choice: not shown, but the pistons are listed again.
    expect(shown('Correction')).toBe(false);
    expect(shown('Convergence')).toBe(false);
    expect(bridge.names().at(-1)).toBe('list_pistons');
    expect(button('Suggest stack').disabled).toBe(false);
  });

  it.each(MOVING_ON)('a run started before %s changed that then fails is written to the console, not the screen', async (_label, moveOn) => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const answer = deferred();
    const bridge = await setup({ handlers: { import_run_and_correct: () => answer.promise } });
    await click('Suggest stack');
    await click('Simulate run (demo)');
    await moveOn();
    await act(async () => answer.reject('vehicle not found'));

    expect(bridge.calls.find((c) => c.name === 'import_run_and_correct')!.args.run).toMatchObject({ vehicle_id: 'veh-1', corner: 'FrontLeft' });
    expect(errors.mock.calls).toEqual([['measured run for veh-1 FrontLeft failed', 'vehicle not found']]);
    expect(shown('vehicle not found')).toBe(false);
    expect(shown('Correction')).toBe(false);
    expect(button('Suggest stack').disabled).toBe(false);
  });
});
