import { describe, expect, it } from 'vitest';
import type { StackSetup } from '../../types';
import { defaultStack } from '../../units';
import {
  addShim,
  bleedFromInput,
  bleedShown,
  countFromInput,
  editShim,
  gapFromInput,
  gapShown,
  gasFromInput,
  gasShown,
  isPredictable,
  newShim,
  removeShim,
  setStackField,
  shimFromInput,
  shimShown,
  shimUnit,
  unreadableLine,
} from './stackEdit';

const piston = { bore_m: 0.0635, bleed_area_min_m2: 1e-6, bleed_area_max_m2: 3e-6 };

describe('shim entries', () => {
  it.each([
    ['0.012 in shown in inches', 0.0003048, 'imperial', 0.012],
    ['0.012 in shown in millimetres', 0.0003048, 'metric', 0.305],
    ['a face shim of a 2.5 in bore', 0.0635 * 0.97, 'imperial', 2.425],
    ['0.5 in bore of a shim in mm', 0.0127, 'metric', 12.7],
    ['trailing zeros dropped', 0.001, 'metric', 1],
    ['0.015 in', 0.000381, 'imperial', 0.015],
  ] as const)('%s', (_label, metres, units, shown) => {
    expect(shimShown(metres, units)).toBe(shown);
  });

  it.each([
    ['inches', '0.012', 'imperial', 0.012 * 0.0254],
    ['millimetres', '0.305', 'metric', 0.000305],
    ['an empty entry', '', 'imperial', 0],
  ] as const)('reads %s back into metres', (_label, text, units, metres) => {
    expect(shimFromInput(text, units)).toBe(metres);
  });

  it.each(['imperial', 'metric'] as const)('reads text the %s entry could not read as NaN', (units) => {
    expect(shimFromInput('', units, true)).toBeNaN();
  });

  it('labels the columns with the display unit', () => {
    expect([shimUnit('imperial'), shimUnit('metric')]).toEqual(['in', 'mm']);
  });

  it.each([
    ['empty', '', 1],
    ['zero', '0', 1],
    ['negative', '-2', 1],
    ['not a number', 'x', 1],
    ['three', '3', 3],
    // Left as typed: the back end refuses it until corrected.
    ['a fraction', '1.5', 1.5],
  ])('reads a %s count', (_label, text, count) => {
    expect(countFromInput(text)).toBe(count);
  });

  it('reads a count the entry could not read as NaN, not as one shim', () => {
    expect(countFromInput('', true)).toBeNaN();
  });
});

describe('lower entries', () => {
  it.each([
    ['150 psi', gasShown, 150 * 6894.757293168, 150],
    ['gas rounded to a whole psi', gasShown, 150.6 * 6894.757293168, 151],
    ['1.5e-6 m² of bleed', bleedShown, 1.5e-6, 1.5],
    ['bleed to three decimals', bleedShown, 2.12345e-6, 2.123],
    ['a gap of 0.3 mm', gapShown, 0.0003, 0.3],
    ['a gap to two decimals', gapShown, 0.000456, 0.46],
  ])('shows %s', (_label, shown, si, expected) => {
    expect(shown(si)).toBe(expected);
  });

  it.each([
    ['psi', gasFromInput, '200', 200 * 6894.757293168],
    ['mm²', bleedFromInput, '1.5', 1.5e-6],
    ['mm', gapFromInput, '0.25', 0.00025],
    ['an empty gas entry', gasFromInput, '', 0],
  ])('reads %s back into SI', (_label, read, text, si) => {
    expect(read(text)).toBeCloseTo(si, 15);
  });

  it.each([gasFromInput, bleedFromInput, gapFromInput])('%o reads text the entry could not read as NaN', (read) => {
    expect(read('', true)).toBeNaN();
  });
});

describe('isPredictable', () => {
  const base = (): StackSetup => defaultStack(piston);
  it.each([
    ['the default stack', (s: StackSetup) => s, true],
    ['values as typed: negative, zero, huge, a fractional count', (s: StackSetup) =>
      setStackField(editShim(editShim(s, 'compression', 0, { od_m: -1, count: 1.5 }), 'rebound', 1, { id_m: 1e300 }), 'crossover_gap_m', 0), true],
    ['a side left empty', (s: StackSetup) => removeShim(removeShim(s, 'rebound', 0), 'rebound', 0), true],
    ['an unreadable OD', (s: StackSetup) => editShim(s, 'compression', 0, { od_m: NaN }), false],
    ['an unreadable thickness', (s: StackSetup) => editShim(s, 'rebound', 1, { thickness_m: NaN }), false],
    ['an unreadable ID', (s: StackSetup) => editShim(s, 'rebound', 0, { id_m: NaN }), false],
    ['an unreadable count', (s: StackSetup) => editShim(s, 'compression', 2, { count: NaN }), false],
    ['an unreadable gas', (s: StackSetup) => setStackField(s, 'gas_pressure_pa', NaN), false],
    ['an unreadable bleed', (s: StackSetup) => setStackField(s, 'bleed_area_m2', NaN), false],
    ['an unreadable gap', (s: StackSetup) => setStackField(s, 'crossover_gap_m', NaN), false],
  ])('%s', (_label, change, predictable) => {
    expect(isPredictable(change(base()))).toBe(predictable);
  });
});

// Named as the screen labels the entry: side heading, shim line and column
// head (without its unit), or the entry's label.
describe('the line naming an entry it cannot read', () => {
  // Three lines a side: the default two and a shim added to each.
  const base = (): StackSetup =>
    addShim(addShim(defaultStack(piston), 'compression', newShim(piston)), 'rebound', newShim(piston));
  const shim = (side: 'compression' | 'rebound', i: number, patch: Parameters<typeof editShim>[3]) => (s: StackSetup) =>
    editShim(s, side, i, patch);
  it.each([
    ['none', (s: StackSetup) => s, ''],
    ['values as typed: zero, negative, huge', (s: StackSetup) =>
      setStackField(editShim(s, 'compression', 0, { od_m: -1, thickness_m: 0 }), 'gas_pressure_pa', 1e300), ''],
    ['a compression thickness', shim('compression', 0, { thickness_m: NaN }), 'compression shim 1 thk is not a number.'],
    ['a compression OD', shim('compression', 1, { od_m: NaN }), 'compression shim 2 OD is not a number.'],
    ['a rebound ID', shim('rebound', 2, { id_m: NaN }), 'rebound shim 3 ID is not a number.'],
    ['a rebound count', shim('rebound', 0, { count: NaN }), 'rebound shim 1 × is not a number.'],
    ['the gas', (s: StackSetup) => setStackField(s, 'gas_pressure_pa', NaN), 'Gas / IFP (psi) is not a number.'],
    ['the bleed', (s: StackSetup) => setStackField(s, 'bleed_area_m2', NaN), 'Bleed area (mm²) is not a number.'],
    ['the gap', (s: StackSetup) => setStackField(s, 'crossover_gap_m', NaN), 'Crossover gap (mm) is not a number.'],
    // Several at once: the first in screen order.
    ['a rebound shim and the gas', (s: StackSetup) => setStackField(shim('rebound', 1, { od_m: NaN })(s), 'gas_pressure_pa', NaN),
      'rebound shim 2 OD is not a number.'],
    ['the ID and the thickness of one shim', shim('compression', 2, { id_m: NaN, thickness_m: NaN }), 'compression shim 3 thk is not a number.'],
    ['a later compression line and a first rebound line', (s: StackSetup) => shim('rebound', 0, { od_m: NaN })(shim('compression', 2, { count: NaN })(s)),
      'compression shim 3 × is not a number.'],
    ['a shim taken out with its unreadable entry', (s: StackSetup) => removeShim(shim('compression', 0, { od_m: NaN })(s), 'compression', 0), ''],
  ])('%s', (_label, change, line) => {
    expect(unreadableLine(change(base()))).toBe(line);
  });
});

describe('stack edits', () => {
  const base = (): StackSetup => defaultStack(piston);

  it('adds a face shim just under the bore at the end of its side', () => {
    const stack = base();
    const next = addShim(stack, 'rebound', newShim(piston));
    expect(next.rebound.shims).toHaveLength(3);
    expect(next.rebound.shims[2]).toEqual({ od_m: 0.0635 * 0.95, id_m: 0.0127, thickness_m: 0.000254, count: 1, role: 'face' });
    expect(next.compression).toEqual(stack.compression);
  });

  it.each([
    ['a shim field', (s: StackSetup) => editShim(s, 'compression', 1, { thickness_m: 0.0002 })],
    ['a removal', (s: StackSetup) => removeShim(s, 'compression', 0)],
    ['an addition', (s: StackSetup) => addShim(s, 'compression', newShim(piston))],
    ['a lower entry', (s: StackSetup) => setStackField(s, 'gas_pressure_pa', 1e6)],
  ])('answers a new deep copy after %s and leaves the old stack as it was', (_label, change) => {
    const stack = base();
    const before = structuredClone(stack);
    const next = change(stack);
    expect(stack).toEqual(before);
    expect(next).not.toBe(stack);
    expect(next.compression.shims).not.toBe(stack.compression.shims);
    expect(next.rebound).not.toBe(stack.rebound);
  });

  it('merges one field into one shim and removes by position', () => {
    const stack = base();
    const edited = editShim(stack, 'compression', 1, { role: 'pivot' });
    expect(edited.compression.shims[1]).toEqual({ ...stack.compression.shims[1], role: 'pivot' });
    const emptied = removeShim(removeShim(stack, 'rebound', 1), 'rebound', 0);
    expect(emptied.rebound.shims).toEqual([]);
    expect(emptied.compression).toEqual(stack.compression);
  });
});
