// The vehicle editor's fields: what each entry shows of the working copy and
// what a typed entry makes of it. The editor works in fixed units (inches,
// kilograms, psi) whatever the unit setting, and edits the axle-split mass only.
import type { AddedLoadItem, MassEntry, TerrainMix, Vehicle } from '../../types';
import { formatNumber, inToM, mToIn, numberFromInput, paToPsi, psiToPa, roundTo } from '../../units';

export type AxleSplit = Extract<MassEntry, { AxleSplit: unknown }>['AxleSplit'];

export function axleSplitOf(v: Vehicle): AxleSplit | null {
  return 'AxleSplit' in v.mass ? v.mass.AxleSplit : null;
}

export interface TextEntry {
  label: string;
  show: (v: Vehicle) => string;
  read: (v: Vehicle, text: string) => Vehicle;
}

// A number entry shows a number (null: an empty entry) and reads the entry's
// text; `field` is the dotted path of the record's number it edits. Text the
// browser could not read (`badInput`) is stored as NaN, so Save refuses it as
// no number rather than storing the 0 its empty value would read as.
export interface NumberEntry {
  label: string;
  field: string;
  show: (v: Vehicle) => number | null;
  read: (v: Vehicle, text: string, badInput?: boolean) => Vehicle;
}

export const MAKE: TextEntry = { label: 'Make', show: (v) => v.make, read: (v, make) => ({ ...v, make }) };
export const MODEL: TextEntry = { label: 'Model', show: (v) => v.model, read: (v, model) => ({ ...v, model }) };

// The back end refuses a year with a fraction or a sign; that is left to it.
export const YEAR: NumberEntry = {
  label: 'Year',
  field: 'year',
  show: (v) => v.year,
  read: (v, text, badInput) => ({ ...v, year: badInput ? NaN : text.trim() === '' ? null : Number(text) }),
};

type LengthKey = 'wheelbase_m' | 'track_front_m' | 'track_rear_m';

const lengthEntry = (label: string, key: LengthKey): NumberEntry => ({
  label,
  field: key,
  show: (v) => roundTo(mToIn(v[key]), 0),
  read: (v, text, badInput) => ({ ...v, [key]: inToM(numberFromInput(text, badInput)) }),
});

export const DIMENSIONS: readonly NumberEntry[] = [
  lengthEntry('Wheelbase (in)', 'wheelbase_m'),
  lengthEntry('Track F (in)', 'track_front_m'),
  lengthEntry('Track R (in)', 'track_rear_m'),
];

type MassKey = keyof AxleSplit;

// Only for an axle-split vehicle: the editor is not shown for any other.
export function withMass(v: Vehicle, key: MassKey, kg: number): Vehicle {
  const split = axleSplitOf(v);
  if (!split) return v;
  return { ...v, mass: { AxleSplit: { ...split, [key]: kg } } };
}

const massEntry = (label: string, key: MassKey): NumberEntry => ({
  label,
  field: `mass.AxleSplit.${key}`,
  show: (v) => axleSplitOf(v)?.[key] ?? null,
  read: (v, text, badInput) => withMass(v, key, numberFromInput(text, badInput)),
});

// Axle fields are whole-axle masses, unsprung fields per corner.
export const MASSES: readonly NumberEntry[] = [
  massEntry('Front axle', 'front_axle_kg'),
  massEntry('Rear axle', 'rear_axle_kg'),
  massEntry('Front unsprung / corner', 'front_unsprung_kg'),
  massEntry('Rear unsprung / corner', 'rear_unsprung_kg'),
];

export type Axle = 'front' | 'rear';

// An estimate that is no number (shown as "—", a part unreadable) changes
// nothing: the axle's entry keeps what it held.
export function withUnsprung(v: Vehicle, axle: Axle, kg: number): Vehicle {
  if (!Number.isFinite(kg)) return v;
  return withMass(v, axle === 'front' ? 'front_unsprung_kg' : 'rear_unsprung_kg', kg);
}

export function editorHeading(v: Vehicle): string {
  return `${v.make === '' ? 'New' : 'Edit'} vehicle`;
}

// Half an axle less its corner's unsprung mass; added loads are not counted.
export function sprungHint(v: Vehicle): string {
  const s = axleSplitOf(v);
  const front = s ? s.front_axle_kg / 2 - s.front_unsprung_kg : NaN;
  const rear = s ? s.rear_axle_kg / 2 - s.rear_unsprung_kg : NaN;
  return `Sprung/corner ≈ ${formatNumber(front, 0)} kg front, ${formatNumber(rear, 0)} kg rear.`;
}

// The list row after the bold make: model and year.
export function rowMake(v: Vehicle): string {
  return v.make === '' ? '—' : v.make;
}

export function rowRest(v: Vehicle): string {
  return ` ${v.model} ${v.year ?? ''}`;
}

// The vehicle as its row's buttons name it ("edit Ford Ranger 2019"): what
// the row shows, without the dash that stands for no make.
export function rowName(v: Vehicle): string {
  return [v.make, v.model, v.year === null ? '' : String(v.year)].filter((part) => part !== '').join(' ');
}

export const deepCopy = (v: Vehicle): Vehicle => structuredClone(v);

// A clone carries no shock setups; its id and make say what it was copied from.
export function cloneVehicle(v: Vehicle, nowMs: number): Vehicle {
  return { ...deepCopy(v), id: `${v.id}-copy-${nowMs.toString(36)}`, make: `${v.make} (copy)` };
}

// --- Added load --------------------------------------------------------------

type ItemNumber = 'mass_kg' | 'position_fraction' | 'lateral_bias';

// The number entries of an added-load row, named by their tooltips.
export const ADDED_LOAD_NUMBERS: readonly { key: ItemNumber; title: string; step?: number }[] = [
  { key: 'mass_kg', title: 'kg' },
  { key: 'position_fraction', title: '0 front .. 1 rear', step: 0.05 },
  { key: 'lateral_bias', title: '-1 left .. 1 right', step: 0.1 },
];

// An added load's row is a group of entries named by tooltips and a
// placeholder alone on screen: a screen reader names each by its item and
// column, as a refused Save does.
export const addedLoadName = (index: number): string => `Added load ${index + 1}`;
export const addedLoadEntryName = (index: number, entry: string): string => `${addedLoadName(index)}: ${entry}`;
export const removeAddedLoadName = (index: number): string => `remove ${addedLoadName(index).toLowerCase()}`;
export const ADDED_LOAD_TEXT = 'name';

export function withItemAdded(items: readonly AddedLoadItem[]): AddedLoadItem[] {
  return [...items, { name: '', mass_kg: 0, position_fraction: 0.5, lateral_bias: 0 }];
}

export function withItemRemoved(items: readonly AddedLoadItem[], index: number): AddedLoadItem[] {
  return items.filter((_, i) => i !== index);
}

export function withItem(items: readonly AddedLoadItem[], index: number, change: Partial<AddedLoadItem>): AddedLoadItem[] {
  return items.map((item, i) => (i === index ? { ...item, ...change } : item));
}

// --- Use case ----------------------------------------------------------------

export const TERRAIN: readonly { key: keyof TerrainMix; label: string }[] = [
  { key: 'rock_crawl', label: 'rock crawl' },
  { key: 'technical_trail', label: 'technical' },
  { key: 'whoops', label: 'whoops' },
  { key: 'high_speed_desert', label: 'desert' },
];

export const terrainLabel = (label: string, weight: number): string => `${label} (${formatNumber(weight, 1)})`;

const STYLE_LABEL = 'Driving style';

export const styleLabel = (style: number): string =>
  `${STYLE_LABEL} — trail ←→ race (${formatNumber(style, 2)})`;

export function withTerrain(v: Vehicle, key: keyof TerrainMix, weight: number): Vehicle {
  const uc = v.use_case;
  return { ...v, use_case: { ...uc, terrain: { ...uc.terrain, [key]: weight } } };
}

export function withStyle(v: Vehicle, style: number): Vehicle {
  return { ...v, use_case: { ...v.use_case, driving_style: style } };
}

type TireKey = keyof Vehicle['use_case']['tire'];

function withTire(v: Vehicle, key: TireKey, value: number): Vehicle {
  const uc = v.use_case;
  return { ...v, use_case: { ...uc, tire: { ...uc.tire, [key]: value } } };
}

// Pressures are stored in kPa.
const pressureEntry = (label: string, key: 'pressure_kpa_min' | 'pressure_kpa_max'): NumberEntry => ({
  label,
  field: `use_case.tire.${key}`,
  show: (v) => roundTo(paToPsi(v.use_case.tire[key] * 1000), 0),
  read: (v, text, badInput) => withTire(v, key, psiToPa(numberFromInput(text, badInput)) / 1000),
});

export const TIRE: readonly NumberEntry[] = [
  {
    label: 'Tire dia (in)',
    field: 'use_case.tire.diameter_m',
    show: (v) => roundTo(mToIn(v.use_case.tire.diameter_m), 1),
    read: (v, text, badInput) => withTire(v, 'diameter_m', inToM(numberFromInput(text, badInput))),
  },
  pressureEntry('Tire psi min', 'pressure_kpa_min'),
  pressureEntry('Tire psi max', 'pressure_kpa_max'),
];

// --- Unsprung estimator ------------------------------------------------------

export type PartKey = 'wheel' | 'tire' | 'brake' | 'axle' | 'link' | 'spring';

// A link and a spring are carried half by the body, so their labels say ½.
export const ESTIMATOR_PARTS: readonly { key: PartKey; label: string }[] = [
  { key: 'wheel', label: 'wheel' },
  { key: 'tire', label: 'tire' },
  { key: 'brake', label: 'brake' },
  { key: 'axle', label: 'axle' },
  { key: 'link', label: 'link (½)' },
  { key: 'spring', label: 'spring (½)' },
];

export const DEFAULT_PARTS: Readonly<Record<PartKey, number>> = {
  wheel: 14,
  tire: 22,
  brake: 6,
  axle: 18,
  link: 12,
  spring: 5,
};

// --- Entry names -------------------------------------------------------------

// The editor's name for the entry behind a number of the vehicle record, by
// its dotted path (as a refused Save names it); null for a path no entry edits.
export function vehicleEntryName(path: string): string | null {
  const entry = [YEAR, ...DIMENSIONS, ...MASSES, ...TIRE].find((e) => e.field === path);
  if (entry) return entry.label;
  const item = /^added_load\.(\d+)\.(\w+)$/.exec(path);
  const number = item && ADDED_LOAD_NUMBERS.find((n) => n.key === item[2]);
  if (item && number) return addedLoadEntryName(Number(item[1]), number.title);
  const terrain = TERRAIN.find((t) => path === `use_case.terrain.${t.key}`);
  if (terrain) return terrain.label;
  return path === 'use_case.driving_style' ? STYLE_LABEL : null;
}
