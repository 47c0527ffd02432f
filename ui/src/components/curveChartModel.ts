// What the damping-curve chart draws, worked out without React: rows in the
// display units, the axis ranges and titles, the zone lines that fit on the
// speed axis, and the tooltip texts.
import type { DampingCurve, ZoneBoundaries } from '../types';
import { displayForce, displayVelocity, formatNumber, type Units } from '../units';

export interface CurveLayer {
  name: string;
  curve?: DampingCurve | null;
  color: string;
  dashed?: boolean;
}

export interface DrawnLayer extends CurveLayer {
  curve: DampingCurve;
}

// One row per grid point: `v` is the speed, every other key a series force.
export type ChartRow = { v: number } & Record<string, number | undefined>;

export const EMPTY_TEXT = 'No curve yet — pick a vehicle + corner.';
export const GRID_COLOR = '#23262d';
export const AXIS_TEXT_COLOR = '#9aa0a6';
export const ZERO_LINE_COLOR = '#3a3f48';

export const compKey = (name: string) => `${name} comp`;
export const rebKey = (name: string) => `${name} reb`;

export function drawnLayers(layers: readonly CurveLayer[]): DrawnLayer[] {
  return layers.filter((l): l is DrawnLayer => l.curve !== null && l.curve !== undefined);
}

export function seriesOrder(drawn: readonly DrawnLayer[]): string[] {
  return drawn.flatMap((l) => [compKey(l.name), rebKey(l.name)]);
}

// A force the back end could not compute arrives as null; it is left out of
// the row so the line breaks there instead of dropping to zero.
function shown(n: unknown, units: Units): number | undefined {
  return typeof n === 'number' && Number.isFinite(n) ? displayForce(n, units).value : undefined;
}

// Rows follow the first drawn layer's grid; the other layers are read at the
// same index, since every curve of one chart shares that grid. Rebound is
// plotted below zero.
export function chartRows(drawn: readonly DrawnLayer[], units: Units): ChartRow[] {
  if (drawn.length === 0) return [];
  return drawn[0].curve.grid.points_mps.map((mps, i) => {
    const row: ChartRow = { v: displayVelocity(mps, units).value };
    for (const layer of drawn) {
      const comp = shown(layer.curve.compression_n[i], units);
      const reb = shown(layer.curve.rebound_n[i], units);
      row[compKey(layer.name)] = comp;
      row[rebKey(layer.name)] = reb === undefined ? undefined : -reb;
    }
    return row;
  });
}

export interface Domains {
  x: [number, number];
  y: [number, number];
}

// Speed from 0 to the fastest row; force from the lower of 0 and the lowest
// plotted value to the highest one.
export function axisDomains(rows: readonly ChartRow[]): Domains {
  let vMax = 0;
  let lo = 0;
  let hi = -Infinity;
  for (const row of rows) {
    if (Number.isFinite(row.v)) vMax = Math.max(vMax, row.v);
    for (const [key, value] of Object.entries(row)) {
      if (key === 'v' || typeof value !== 'number' || !Number.isFinite(value)) continue;
      lo = Math.min(lo, value);
      hi = Math.max(hi, value);
    }
  }
  return { x: [0, vMax], y: [lo, hi === -Infinity ? 0 : hi] };
}

export function axisTitles(units: Units): { x: string; y: string } {
  return {
    x: `shaft velocity (${displayVelocity(0, units).unit})`,
    y: `force (${displayForce(0, units).unit})  comp ↑ / reb ↓`,
  };
}

// SVG text (and the library's word splitting) collapses a run of spaces;
// no-break spaces after the first keep the title's double space visible.
export function svgSpaces(text: string): string {
  return text.replace(/ {2,}/g, (run) => ` ${'\u00a0'.repeat(run.length - 1)}`);
}

export interface ZoneLine {
  label: 'LSC' | 'HSC' | 'LSR' | 'HSR';
  x: number;
  stroke: string;
  labelColor: string;
  position: 'insideTop' | 'insideBottom';
}

// Compression zone labels sit at the top, rebound ones at the bottom. A line
// beyond the speed axis is left out rather than widening the axis.
export function zoneLines(zones: ZoneBoundaries, units: Units, xMax: number): ZoneLine[] {
  const at = (mps: number) => displayVelocity(mps, units).value;
  const lines: ZoneLine[] = [
    { label: 'LSC', x: at(zones.low_speed_max_mps), stroke: '#3a3f48', labelColor: '#6b7280', position: 'insideTop' },
    { label: 'HSC', x: at(zones.knee_mps), stroke: '#3a3f48', labelColor: '#6b7280', position: 'insideTop' },
    { label: 'LSR', x: at(zones.reb_low_speed_max_mps), stroke: '#2a2e36', labelColor: '#5a6068', position: 'insideBottom' },
    { label: 'HSR', x: at(zones.reb_knee_mps), stroke: '#2a2e36', labelColor: '#5a6068', position: 'insideBottom' },
  ];
  return lines.filter((l) => Number.isFinite(l.x) && l.x >= 0 && l.x <= xMax);
}

// A row's speed with one decimal in in/s; in m/s with two ("0.03"), since
// one decimal reads the low-speed rows as 0.0.
const speedText = (v: unknown, units: Units): string => formatNumber(Number(v), units === 'imperial' ? 1 : 2);

// Forces read as magnitudes, so rebound (plotted negative) reads positive.
const forceText = (value: unknown): string => formatNumber(typeof value === 'number' ? Math.abs(value) : NaN, 0);

// "1.0 in/s"
export function tooltipHeading(v: unknown, units: Units): string {
  return `${speedText(v, units)} ${displayVelocity(0, units).unit}`;
}

export function tooltipValue(value: unknown, units: Units): string {
  return `${forceText(value)} ${displayForce(0, units).unit}`;
}

export interface ChartTable {
  head: string[];
  rows: string[][];
}

// The chart as a screen reader reads it: one row per grid speed, one column
// per drawn line, the values as its tooltip writes them and the units in
// the heads.
export function chartTable(model: Pick<ChartModel, 'rows' | 'order'>, units: Units): ChartTable {
  const force = displayForce(0, units).unit;
  return {
    head: [`shaft velocity (${displayVelocity(0, units).unit})`, ...model.order.map((key) => `${key} (${force})`)],
    rows: model.rows.map((row) => [speedText(row.v, units), ...model.order.map((key) => forceText(row[key]))]),
  };
}

// Round tick values inside [lo, hi] (about `count` of them, 0 among them when
// in range): the axis still ends at the data, but its labels read as a tuner
// writes them (-150, -100, … rather than -151.7, -86.7, …). Any finite axis
// takes ticks, however small or large its values (a vehicle of next to no
// mass has forces of 1e-103 lbf).
export function niceTicks([lo, hi]: [number, number], count = 6): number[] {
  const span = hi - lo;
  if (!Number.isFinite(span) || span <= 0) return Number.isFinite(lo) ? [lo] : [];
  const raw = span / Math.max(1, count);
  const exp = Math.floor(Math.log10(raw));
  const mult = [1, 2, 2.5, 5, 10].find((m) => m * 10 ** exp >= raw) ?? 10;
  const step = mult * 10 ** exp;
  // Below the smallest double's decade the step itself is lost.
  if (!(step > 0) || !Number.isFinite(step)) return [lo, hi];
  // A tick is i × mult × 10^exp written out in decimal and read back: the
  // nearest double at any magnitude, so multiples carry no floating-point noise.
  const tick = (i: number) => Number(`${i * mult}e${exp}`);
  const ticks: number[] = [];
  // The bound on the count only matters where i is too large to step by one.
  for (let i = Math.ceil(lo / step - 1e-9); tick(i) <= hi + step * 1e-9 && ticks.length <= 4 * count; i += 1) {
    ticks.push(tick(i));
  }
  return ticks;
}

export interface ChartModel {
  drawn: DrawnLayer[];
  rows: ChartRow[];
  domains: Domains;
  ticks: { x: number[]; y: number[] };
  titles: { x: string; y: string };
  zones: ZoneLine[];
  order: string[];
}

// Everything the chart draws for these layers in these units; null when no
// layer has a curve.
export function chartModel(layers: readonly CurveLayer[], units: Units): ChartModel | null {
  const drawn = drawnLayers(layers);
  if (drawn.length === 0) return null;
  const rows = chartRows(drawn, units);
  const domains = axisDomains(rows);
  return {
    drawn,
    rows,
    domains,
    ticks: { x: niceTicks(domains.x), y: niceTicks(domains.y) },
    titles: axisTitles(units),
    zones: zoneLines(drawn[0].curve.zones, units, domains.x[1]),
    order: seriesOrder(drawn),
  };
}

// Tick text without floating-point noise: the axis ends are raw data values
// (21.5 in/s arrives as 21.499999999999996 after the m/s round trip).
export function tickText(value: unknown): string {
  if (typeof value !== 'number' || !Number.isFinite(value)) return String(value);
  const a = Math.abs(value);
  const decimals = a >= 100 ? 0 : a >= 10 ? 1 : a >= 1 ? 2 : 3;
  return String(Number(value.toFixed(decimals)));
}
