import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAppStore } from '../../store';
import { piston as testPiston } from '../../test/records';
import { deferred, installFakeBridge, removeFakeBridge } from '../../test/fakeBridge';
import { typeInto, typeUnreadable } from '../../test/typing';
import type { DampingCurve, StackSetup } from '../../types';
import { StackBuilderScreen } from './StackBuilderScreen';

// The chart shows which curve it was given; drawing it is the chart's own test.
vi.mock('../../components/CurveChart', () => ({
  CurveChart: ({ layers, units }: { layers: { name: string; color: string; curve?: DampingCurve | null }[]; units: string }) => (
    <div data-testid="chart">
      {layers.map((l) => `${l.name} ${l.color} ${units} ${l.curve ? l.curve.compression_n[0] : 'none'}`).join()}
    </div>
  ),
}));

const piston = (id: string, boreIn: number) =>
  testPiston(id, `Fox ${boreIn}`, {
    bore_m: boreIn * 0.0254,
    shaft_m: 0.0159,
    bleed_area_max_m2: 2e-6,
    seat_radius_m: 0.01,
  });
const PISTONS = [piston('fox-20', 2), piston('fox-25', 2.5)];
const curveOf = (force: number) => ({ compression_n: [force], rebound_n: [force] }) as unknown as DampingCurve;

// Every predict call waits until the test answers it.
function holdPredictions() {
  const pending: { args: Record<string, unknown>; answer: (force: number) => Promise<void>; fail: (e: string) => Promise<void> }[] = [];
  installFakeBridge({
    predict: (args) => {
      const d = deferred<DampingCurve>();
      pending.push({
        args,
        answer: (force) => act(async () => d.resolve(curveOf(force))),
        fail: (e) => act(async () => d.reject(e)),
      });
      return d.promise;
    },
  });
  return pending;
}

const chart = () => screen.getByTestId('chart').textContent;
// An entry of a shim line as a screen reader finds it, by side, line from 1 and column.
const shimEntry = (side: string, line: number, column: string) =>
  screen.getByRole('spinbutton', { name: `${side} shim ${line} ${column}` }) as HTMLInputElement;
const thk = (side: string, i: number, unit = 'in') => shimEntry(side, i + 1, `thk (${unit})`);
const button = (name: string) => screen.getByRole('button', { name });
const type = (el: HTMLInputElement | HTMLSelectElement, value: string) =>
  act(async () => fireEvent.change(el, { target: { value } }));

beforeEach(() => useAppStore.setState({ pistons: PISTONS, units: 'imperial' }));
afterEach(() => {
  cleanup();
  removeFakeBridge();
  vi.restoreAllMocks();
});

describe('StackBuilderScreen', () => {
  it('draws only the answer for the current stack when answers come out of order', async () => {
    const calls = holdPredictions();
    render(<StackBuilderScreen />);
    expect(chart()).toBe('predicted var(--suggested) imperial none');
    expect(calls).toHaveLength(1);

    await type(thk('compression', 0), '0.014');
    await type(thk('compression', 0), '0.016');
    expect(calls).toHaveLength(3);
    const sent = calls.map((c) => (c.args.stack as StackSetup).compression.shims[0].thickness_m);
    expect(sent).toEqual([0.012 * 0.0254, 0.014 * 0.0254, 0.016 * 0.0254]);

    // The newest answer first, then the two it superseded.
    await calls[2].answer(300);
    expect(chart()).toContain(' 300');
    await calls[0].answer(100);
    await calls[1].answer(200);
    expect(chart()).toContain(' 300');

    // In order of asking: an answer for a stack already edited again is dropped too.
    await type(thk('compression', 0), '0.018');
    await type(thk('compression', 0), '0.02');
    await calls[3].answer(400);
    expect(chart()).toContain(' 300');
    await calls[4].answer(500);
    expect(chart()).toContain(' 500');

    // A failure is logged and the chart keeps its curve.
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    await type(thk('compression', 0), '0.022');
    await calls[5].fail('piston fox-20 not found');
    expect(logged).toHaveBeenCalledWith('predict failed', 'piston fox-20 not found');
    expect(chart()).toContain(' 500');
  });

  it('sends the preview shock, the piston id and the whole default stack', async () => {
    const calls = holdPredictions();
    render(<StackBuilderScreen />);
    const { shock, pistonId, stack } = calls[0].args as { shock: Record<string, unknown>; pistonId: string; stack: StackSetup };
    expect(pistonId).toBe('fox-20');
    expect(shock).toMatchObject({ piston_id: 'fox-20', bore_m: 0.0508, shock_type: 'Coilover', motion_ratio: { Direct: 1.5 } });
    expect(stack.compression.shims.map((s) => [s.od_m, s.count, s.role])).toEqual([
      [0.0508 * 0.97, 2, 'face'],
      [0.0508 * 0.63, 1, 'clamp'],
    ]);
    expect(stack.bleed_area_m2).toBe(1.5e-6);
    expect((screen.getByLabelText('Bleed area (mm²)') as HTMLInputElement).value).toBe('1.5');
    expect((screen.getByLabelText('Gas / IFP (psi)') as HTMLInputElement).value).toBe('150');
    expect((screen.getByLabelText('Crossover gap (mm)') as HTMLInputElement).value).toBe('0');
  });

  // A line's controls as a screen reader names them, {side}, {n} and {unit} filled in.
  const LINE = [
    ['spinbutton', '{side} shim {n} OD ({unit})'],
    ['spinbutton', '{side} shim {n} thk ({unit})'],
    ['spinbutton', '{side} shim {n} ID ({unit})'],
    ['spinbutton', '{side} shim {n} count'],
    ['combobox', '{side} shim {n} role'],
    ['button', 'remove {side} shim {n}'],
  ] as const;
  const OTHERS = [
    ['combobox', 'Piston'],
    ['button', '+ shim (compression)'],
    ['button', '+ shim (rebound)'],
    ['spinbutton', 'Gas / IFP (psi)'],
    ['spinbutton', 'Bleed area (mm²)'],
    ['spinbutton', 'Crossover gap (mm)'],
  ] as const;

  // Each name is found once (getByRole fails for a name shared or missing),
  // and the screen has no control beyond them, so none is left unnamed.
  it.each([
    ['imperial', 'in'],
    ['metric', 'mm'],
  ] as const)('names every control of the default stack apart, in %s', (units, unit) => {
    holdPredictions();
    useAppStore.setState({ units });
    render(<StackBuilderScreen />);
    const lines = ['compression', 'rebound'].flatMap((side) =>
      [1, 2].flatMap((n) =>
        LINE.map(([role, name]) => [role, name.replace('{side}', side).replace('{n}', String(n)).replace('{unit}', unit)] as const),
      ),
    );
    const expected = [...lines, ...OTHERS];
    for (const [role, name] of expected) expect(screen.getByRole(role, { name })).toBeTruthy();
    for (const role of ['spinbutton', 'combobox', 'button']) {
      expect(screen.getAllByRole(role)).toHaveLength(expected.filter(([r]) => r === role).length);
    }
  });

  it('switches to metric from the same stack and curve without asking again', async () => {
    const calls = holdPredictions();
    render(<StackBuilderScreen />);
    await calls[0].answer(123);
    await act(async () => useAppStore.setState({ units: 'metric' }));
    expect(calls).toHaveLength(1);
    expect(thk('compression', 0, 'mm').value).toBe('0.305');
    expect(thk('rebound', 0, 'mm').value).toBe('0.381');
    expect(screen.getAllByText('thk (mm)')).toHaveLength(2);
    expect(chart()).toBe('predicted var(--suggested) metric 123');
  });

  it('starts another piston from its default stack and keeps the old curve until its answer', async () => {
    const calls = holdPredictions();
    render(<StackBuilderScreen />);
    await calls[0].answer(100);
    fireEvent.click(button('+ shim (compression)'));
    expect(document.querySelectorAll('[data-side=compression] .stack-line')).toHaveLength(4);

    await type(screen.getByLabelText('Piston') as HTMLSelectElement, 'fox-25');
    const last = calls[calls.length - 1].args as { pistonId: string; stack: StackSetup };
    expect(last.pistonId).toBe('fox-25');
    expect(last.stack.compression.shims.map((s) => s.od_m)).toEqual([0.0635 * 0.97, 0.0635 * 0.63]);
    expect(document.querySelectorAll('[data-side=compression] .stack-line')).toHaveLength(3);
    expect(chart()).toContain(' 100');
    await calls[calls.length - 1].answer(250);
    expect(chart()).toContain(' 250');
  });

  it('reads a cleared or zero count as one and still sends a side left empty', async () => {
    const calls = holdPredictions();
    render(<StackBuilderScreen />);
    const count = () => shimEntry('compression', 1, 'count');
    await type(count(), '');
    expect((calls[calls.length - 1].args.stack as StackSetup).compression.shims[0].count).toBe(1);
    await type(count(), '0');
    await type(count(), '4');
    expect((calls[calls.length - 1].args.stack as StackSetup).compression.shims[0].count).toBe(4);

    fireEvent.click(button('remove rebound shim 1'));
    fireEvent.click(button('remove rebound shim 1'));
    expect((calls[calls.length - 1].args.stack as StackSetup).rebound.shims).toEqual([]);
  });

  it.each([
    ['an OD', () => shimEntry('compression', 1, 'OD (in)'), 'compression shim 1 OD'],
    ['a thickness', () => thk('rebound', 1), 'rebound shim 2 thk'],
    ['a count', () => shimEntry('rebound', 1, 'count'), 'rebound shim 1 ×'],
    ['the gap', () => screen.getByLabelText('Crossover gap (mm)') as HTMLInputElement, 'Crossover gap (mm)'],
  ])('sends no prediction while %s holds text it cannot read, names it under the chart; the chart keeps its curve', async (_label, entry, name) => {
    const calls = holdPredictions();
    render(<StackBuilderScreen />);
    await calls[0].answer(300);
    expect(screen.queryByRole('alert')).toBeNull();
    await act(async () => typeUnreadable(entry())); // "0.O12"
    // Another entry edited meanwhile is not sent either.
    await type(screen.getByLabelText('Gas / IFP (psi)') as HTMLInputElement, '160');
    expect(calls).toHaveLength(1);
    expect(chart()).toContain(' 300');
    const line = screen.getByRole('alert');
    expect(line.textContent).toBe(`${name} is not a number.`);
    // Right under the chart, in its panel.
    expect(line.previousElementSibling).toBe(screen.getByTestId('chart'));

    await act(async () => typeInto(entry(), '2', false));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(calls).toHaveLength(2);
    expect((calls[1].args.stack as StackSetup).gas_pressure_pa).toBeCloseTo(160 * 6894.757293168, 9);
    await calls[1].answer(350);
    expect(chart()).toContain(' 350');
  });

  // Each line keeps its own entries: the text typed in one that it cannot
  // read (the browser keeps it, the stack holds NaN) moves up with its line.
  it.each([
    ['✕ on the line above', 'remove compression shim 1', 0, 'compression shim 1 thk is not a number.'],
    ['✕ on the other side', 'remove rebound shim 1', 1, 'compression shim 2 thk is not a number.'],
  ])('an entry holding text it cannot read stays with its line after %s', async (_label, remove, index, line) => {
    const calls = holdPredictions();
    render(<StackBuilderScreen />);
    await calls[0].answer(300);
    const typed = thk('compression', 1);
    await act(async () => typeUnreadable(typed)); // "abc"
    fireEvent.click(button(remove));
    // Named after its new place.
    expect(thk('compression', index)).toBe(typed);
    expect(typed.validity.badInput).toBe(true);
    expect(screen.getByRole('alert').textContent).toBe(line);
    // A line added after keeps the others as they are.
    fireEvent.click(button('+ shim (compression)'));
    expect(thk('compression', index)).toBe(typed);
  });

  it('shows only "No pistons." without pistons', () => {
    const bridge = installFakeBridge();
    useAppStore.setState({ pistons: [] });
    const { container } = render(<StackBuilderScreen />);
    expect(container.innerHTML).toBe('<div class="loading">No pistons.</div>');
    expect(bridge.calls).toEqual([]);
  });
});

// Keys as a user presses them: the entry keeps its text while it has focus,
// the stack takes the value read from it, and the rounded value shows once
// focus leaves.
describe('typing into the entries', () => {
  const IN = 0.0254;
  const PA_PER_PSI = 6894.757293168;
  const comp = (column: string) => () => shimEntry('compression', 1, column);
  const labelled = (label: string) => () => screen.getByLabelText(label) as HTMLInputElement;
  type Sent = (s: StackSetup) => number;
  const countOf: Sent = (s) => s.compression.shims[0].count;
  const odOf: Sent = (s) => s.compression.shims[0].od_m;

  it.each([
    // label, entry, keys, text while focused, value sent last, text after blur
    ['Backspace then 3 in a count of 2', comp('count'), '{Backspace}3', '3', countOf, 3, '3'],
    ['a cleared count', comp('count'), '{Backspace}', '', countOf, 1, '1'],
    ['a count typed as 0', comp('count'), '{Backspace}0', '0', countOf, 1, '1'],
    ['2.05 into a cleared OD', comp('OD (in)'), '{Control>}a{/Control}{Backspace}2.05', '2.05', odOf, 2.05 * IN, '2.05'],
    ['-0.01 into a cleared OD', comp('OD (in)'), '{Control>}a{/Control}{Backspace}-0.01', '-0.01', odOf, -0.01 * IN, '-0.01'],
    ['1e9 into a cleared OD', comp('OD (in)'), '{Control>}a{/Control}{Backspace}1e9', '1e9', odOf, 1e9 * IN, '1000000000'],
    ['2.0004 into a cleared OD, three decimals on blur', comp('OD (in)'), '{Control>}a{/Control}{Backspace}2.0004', '2.0004', odOf, 2.0004 * IN, '2'],
    ['.5 after the gas', labelled('Gas / IFP (psi)'), '.5', '150.5', (s) => s.gas_pressure_pa, 150.5 * PA_PER_PSI, '151'],
    ['a bleed of 1.23456', labelled('Bleed area (mm²)'), '{Control>}a{/Control}{Backspace}1.23456', '1.23456', (s) => s.bleed_area_m2, 1.23456e-6, '1.235'],
    ['a gap of 0.333', labelled('Crossover gap (mm)'), '{Control>}a{/Control}{Backspace}0.333', '0.333', (s) => s.crossover_gap_m, 0.000333, '0.33'],
  ] as [string, () => HTMLInputElement, string, string, Sent, number, string][])(
    '%s',
    async (_label, entry, keys, typed, sentOf, value, blurred) => {
      const user = userEvent.setup();
      const calls = holdPredictions();
      render(<StackBuilderScreen />);
      await user.type(entry(), keys);
      expect(entry().value).toBe(typed);
      expect(sentOf(calls[calls.length - 1].args.stack as StackSetup)).toBeCloseTo(value, 12);
      await user.tab();
      expect(entry().value).toBe(blurred);
    },
  );

  it('sends one prediction per key: a count of 2 becomes 1, then 3, never 13', async () => {
    const user = userEvent.setup();
    const calls = holdPredictions();
    render(<StackBuilderScreen />);
    await user.type(comp('count')(), '{Backspace}3');
    expect(calls.map((c) => countOf(c.args.stack as StackSetup))).toEqual([2, 1, 3]);
    expect(shimEntry('compression', 2, 'count').value).toBe('1');
  });
});
