// The Stack Builder's entries and edits. Shim sizes follow the unit setting;
// gas, bleed and gap are always psi, mm² and mm, as tuners quote them.
import type { Piston, Shim, ShimRole, StackSetup } from '../../types';
import {
  inToM,
  mmToM,
  mToIn,
  mToMm,
  numberFromInput,
  paToPsi,
  psiToPa,
  roundTo,
  type Units,
} from '../../units';

export const SHIM_ROLES: readonly ShimRole[] = ['face', 'crossover', 'clamp', 'pivot', 'spacer'];

export type Side = 'compression' | 'rebound';

export const shimUnit = (units: Units): string => (units === 'imperial' ? 'in' : 'mm');

// A shim dimension as its entry shows it: three decimals, trailing zeros dropped.
export const shimShown = (m: number, units: Units): number =>
  roundTo(units === 'imperial' ? mToIn(m) : mToMm(m), 3);

// Each entry's text becomes its field's value; with `badInput` (text the
// browser could not read) the value is NaN, which isPredictable holds back.
export const shimFromInput = (text: string, units: Units, badInput = false): number =>
  units === 'imperial' ? inToM(numberFromInput(text, badInput)) : mmToM(numberFromInput(text, badInput));

// An empty, zero, negative or non-numeric count is one shim.
export function countFromInput(text: string, badInput = false): number {
  if (badInput) return NaN;
  const n = numberFromInput(text);
  return Number.isNaN(n) || n < 1 ? 1 : n;
}

export const gasShown = (pa: number): number => roundTo(paToPsi(pa), 0);
export const gasFromInput = (text: string, badInput = false): number => psiToPa(numberFromInput(text, badInput));
export const bleedShown = (m2: number): number => roundTo(m2 * 1_000_000, 3);
export const bleedFromInput = (text: string, badInput = false): number => numberFromInput(text, badInput) / 1_000_000;
export const gapShown = (m: number): number => roundTo(mToMm(m), 2);
export const gapFromInput = (text: string, badInput = false): number => mmToM(numberFromInput(text, badInput));

// A shim line's size columns as the screen heads them, in screen order, with
// their entry steps (the same in both unit systems); the count follows them.
export const SHIM_SIZES = [
  ['OD', 'od_m', 0.01],
  ['thk', 'thickness_m', 0.001],
  ['ID', 'id_m', 0.01],
] as const;
export const COUNT_COLUMN = '×';

// What a screen reader calls a shim line and its entries, which the columns'
// heads name only by their place: the side, the line, the column and its
// unit ("compression shim 2 thk (in)"), the count as a count.
export const shimLineName = (side: Side, index: number): string => `${side} shim ${index + 1}`;
export const shimSizeName = (side: Side, index: number, label: string, units: Units): string =>
  `${shimLineName(side, index)} ${label} (${shimUnit(units)})`;
export const shimCountName = (side: Side, index: number): string => `${shimLineName(side, index)} count`;
export const shimRoleName = (side: Side, index: number): string => `${shimLineName(side, index)} role`;
export const removeShimName = (side: Side, index: number): string => `remove ${shimLineName(side, index)}`;
export const addShimName = (side: Side): string => `+ shim (${side})`;

// The entries below the two sides, in screen order.
export const STACK_ENTRIES = [
  { field: 'gas_pressure_pa', label: 'Gas / IFP (psi)', step: undefined, shown: gasShown, read: gasFromInput },
  { field: 'bleed_area_m2', label: 'Bleed area (mm²)', step: 0.01, shown: bleedShown, read: bleedFromInput },
  { field: 'crossover_gap_m', label: 'Crossover gap (mm)', step: 0.01, shown: gapShown, read: gapFromInput },
] as const;

const SIDES: readonly Side[] = ['compression', 'rebound'];

// The screen's name of the first entry, in screen order (compression before
// rebound, line by line, column by column, then the entries below), whose
// text it cannot read, or null. Such an entry holds NaN in the stack.
export function unreadableEntry(stack: StackSetup): string | null {
  for (const side of SIDES) {
    for (const [i, shim] of stack[side].shims.entries()) {
      const columns = [...SHIM_SIZES.map(([label, key]) => ({ label, value: shim[key] })), { label: COUNT_COLUMN, value: shim.count }];
      const hit = columns.find((c) => Number.isNaN(c.value));
      if (hit) return `${side} shim ${i + 1} ${hit.label}`;
    }
  }
  return STACK_ENTRIES.find((e) => Number.isNaN(stack[e.field]))?.label ?? null;
}

// The line under the chart while an entry cannot be read; empty otherwise.
export function unreadableLine(stack: StackSetup): string {
  const entry = unreadableEntry(stack);
  return entry === null ? '' : `${entry} is not a number.`;
}

// Whether the stack may be sent for a prediction: not while an entry holds
// text it cannot read, which would be drawn as a curve of whatever NaN
// reads as. Every other value goes as typed.
export const isPredictable = (stack: StackSetup): boolean => unreadableEntry(stack) === null;

// What "+ shim" appends: a face shim a little under the bore.
export const newShim = (piston: Pick<Piston, 'bore_m'>): Shim => ({
  od_m: piston.bore_m * 0.95,
  id_m: inToM(0.5),
  thickness_m: inToM(0.01),
  count: 1,
  role: 'face',
});

// Every edit answers a new stack object: the live prediction tells a current
// stack from a superseded one by identity.
const copy = (stack: StackSetup): StackSetup => structuredClone(stack);

export function editShim(stack: StackSetup, side: Side, index: number, patch: Partial<Shim>): StackSetup {
  const next = copy(stack);
  next[side].shims[index] = { ...next[side].shims[index], ...patch };
  return next;
}

export function addShim(stack: StackSetup, side: Side, shim: Shim): StackSetup {
  const next = copy(stack);
  next[side].shims.push(shim);
  return next;
}

export function removeShim(stack: StackSetup, side: Side, index: number): StackSetup {
  const next = copy(stack);
  next[side].shims.splice(index, 1);
  return next;
}

// Each shim line's own key in its list: a line's entries, and the text typed
// in them that they cannot read, stay with that line when a line above it
// is added or removed. Keys are never reused within a screen.
export type LineKeys = Readonly<Record<Side, readonly number[]>>;

export const lineKeysFor = (stack: StackSetup, next: () => number): LineKeys => ({
  compression: stack.compression.shims.map(next),
  rebound: stack.rebound.shims.map(next),
});

export const withLineAdded = (keys: LineKeys, side: Side, key: number): LineKeys => ({ ...keys, [side]: [...keys[side], key] });

export const withLineRemoved = (keys: LineKeys, side: Side, index: number): LineKeys => ({
  ...keys,
  [side]: keys[side].filter((_, i) => i !== index),
});

export type StackField = (typeof STACK_ENTRIES)[number]['field'];

export function setStackField(stack: StackSetup, field: StackField, value: number): StackSetup {
  const next = copy(stack);
  next[field] = value;
  return next;
}
