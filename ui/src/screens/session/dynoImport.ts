// A measured curve from pasted dyno rows or a simulated run, and the run
// record sent with it. Rows are read as in/s and lbf whatever the page shows,
// since that is how the dyno prints them.
import type { Corner, DampingCurve, DynoRun, StackSetup, ZoneBoundaries } from '../../types';
import { inPerSToMps, lbfToN, makeId, mpsToInPerS } from '../../units';

export const MEASURED_ZONES: Readonly<ZoneBoundaries> = {
  low_speed_max_mps: inPerSToMps(2.5),
  knee_mps: inPerSToMps(8),
  reb_low_speed_max_mps: inPerSToMps(4),
  reb_knee_mps: inPerSToMps(10),
};

// Linear between neighbours, ends held (a dyno sweep says nothing beyond its
// own speeds). Taking the first abscissa at or above x means a repeated speed
// never divides by zero.
export function interpLinear(xs: readonly number[], ys: readonly number[], x: number): number {
  const last = xs.length - 1;
  if (last < 0) return 0;
  if (x <= xs[0]) return ys[0];
  if (x >= xs[last]) return ys[last];
  for (let r = 1; r <= last; r += 1) {
    if (x <= xs[r]) return ys[r - 1] + ((x - xs[r - 1]) / (xs[r] - xs[r - 1])) * (ys[r] - ys[r - 1]);
  }
  return NaN; // only a NaN x gets here
}

interface Row {
  speed: number;
  comp: number;
  reb: number;
}

// Commas always separate (no decimal commas); a header or a short line is skipped.
function readRow(line: string): Row | null {
  const fields = line
    .split(/[,;\t ]+/)
    .map((f) => f.trim())
    .filter((f) => f !== '');
  if (fields.length < 3) return null;
  const [speed, comp, reb] = fields.slice(0, 3).map(Number);
  return [speed, comp, reb].every(Number.isFinite) ? { speed, comp, reb } : null;
}

// Whether a line that reads as a row was written with decimal commas: its
// fields stand apart by tabs, semicolons or spaces (some run between them
// holds no comma), and a comma stands between digits inside a field, as
// spreadsheets in German or French copy "1,5;95,2;140,8". Split at every
// comma it would read as other numbers. Comma-separated rows, with or
// without spaces after the commas ("1.5,95.2,140.8", "1.5, 95.2, 140.8"),
// hold no such line.
function holdsDecimalComma(line: string): boolean {
  const trimmed = line.replace(/^[,;\t ]+|[,;\t ]+$/g, '');
  const runs = trimmed.match(/[,;\t ]+/g) ?? [];
  if (runs.every((run) => run.includes(','))) return false;
  return trimmed.split(/[;\t ]+/).some((field) => /\d,\d/.test(field));
}

// Why pasted text is refused before it is read: the first row written with
// decimal commas, by its line number and text; null when there is none.
export function decimalCommaRefusal(text: string): string | null {
  const lines = text.split(/\r?\n/);
  const at = lines.findIndex((line) => readRow(line) !== null && holdsDecimalComma(line));
  if (at < 0) return null;
  return `Decimal commas are not read; decimals take a point (line ${at + 1}: "${lines[at].trim()}").`;
}

// The pasted rows resampled onto `grid` (m/s), or null with fewer than two rows.
export function parsePastedRows(text: string, grid: readonly number[]): DampingCurve | null {
  const rows = text
    .split(/\r?\n/)
    .map(readRow)
    .filter((r): r is Row => r !== null);
  if (rows.length < 2) return null;
  rows.sort((a, b) => a.speed - b.speed); // stable: equal speeds keep their pasted order
  const xs = rows.map((r) => r.speed);
  const comps = rows.map((r) => r.comp);
  const rebs = rows.map((r) => r.reb);
  const at = grid.map(mpsToInPerS);
  return {
    grid: { points_mps: [...grid] },
    compression_n: at.map((x) => lbfToN(interpLinear(xs, comps, x))),
    rebound_n: at.map((x) => lbfToN(interpLinear(xs, rebs, x))),
    zones: { ...MEASURED_ZONES },
  };
}

// The same measure as the back end's rms_error_vs, summed in the same order,
// so a convergence figure matches the stored session record.
export function curveRms(a: DampingCurve, b: DampingCurve): number {
  const n = Math.min(a.compression_n.length, b.compression_n.length);
  if (n === 0) return 0;
  let sum = 0;
  for (let i = 0; i < n; i += 1) {
    const dc = a.compression_n[i] - b.compression_n[i];
    const dr = a.rebound_n[i] - b.rebound_n[i];
    sum = dc * dc + dr * dr + sum;
  }
  return Math.sqrt(sum / (2 * n));
}

// A stand-in run for trying the loop without a dyno: softer in compression,
// firmer in rebound than predicted.
export function simulatedRun(predicted: DampingCurve): DampingCurve {
  return {
    grid: { points_mps: [...predicted.grid.points_mps] },
    compression_n: predicted.compression_n.map((f) => f * 0.85),
    rebound_n: predicted.rebound_n.map((f) => f * 1.12),
    zones: { ...predicted.zones },
  };
}

export interface RunFor {
  vehicleId: string;
  corner: Corner;
  stack: StackSetup;
  // The corner's shock names the piston; none stored gives the empty id.
  pistonId: string | null | undefined;
  curve: DampingCurve;
}

// The run as sent: every source goes out as "laba7_csv", and its gas is the
// tested stack's (the screen's gas field only aims the next suggestion).
export function buildDynoRun({ vehicleId, corner, stack, pistonId, curve }: RunFor): DynoRun {
  return {
    id: makeId('run'),
    source: 'laba7_csv',
    vehicle_id: vehicleId,
    corner,
    stack_id: stack.id,
    piston_id: pistonId ?? '',
    gas_pressure_pa: stack.gas_pressure_pa,
    temperature_c: null,
    samples: [],
    curve,
  };
}
