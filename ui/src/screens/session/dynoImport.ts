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

// Why pasted text was not taken, shown under the dyno panel's buttons. The
// rows are read in the page's own notation, a point being the decimal mark:
// a number written otherwise would read as another number, so such text is
// refused whole, naming its first such line, rather than stored.
const FEW_ROWS_MESSAGE = 'Paste at least two rows: velocity_ips, comp_lbf, reb_lbf.';
const REFUSAL = {
  decimalComma: 'Decimal commas are not read; decimals take a point',
  thousands: 'Thousands separators are not read; write numbers without them, as 1180.5',
  notARow: 'A row takes three numbers: velocity_ips, comp_lbf, reb_lbf',
} as const;
type Refusal = keyof typeof REFUSAL;

export type PastedRows = { curve: DampingCurve; refusal: null } | { curve: null; refusal: string };

interface Field {
  text: string;
  quoted: boolean;
}

const SEPARATOR = /[,;\t ]/;

// The fields of a line and the runs of separators between them (none before
// the first or after the last). A field that opens with a double quote runs
// to its closing quote, as a CSV writes it ("" inside for a quote), so its
// commas and spaces are its own.
function splitLine(line: string): { fields: Field[]; runs: string[] } {
  const fields: Field[] = [];
  const runs: string[] = [];
  let i = 0;
  const run = () => {
    const from = i;
    while (i < line.length && SEPARATOR.test(line[i])) i += 1;
    return line.slice(from, i);
  };
  run();
  while (i < line.length) {
    let text = '';
    const quoted = line[i] === '"';
    if (quoted) {
      for (i += 1; i < line.length; i += 1) {
        if (line[i] !== '"') text += line[i];
        else if (line[i + 1] === '"') text += line[(i += 1)];
        else break;
      }
      i += 1;
    }
    while (i < line.length && !SEPARATOR.test(line[i])) text += line[i++];
    fields.push({ text: text.trim(), quoted });
    const between = run();
    if (i < line.length) runs.push(between);
  }
  return { fields, runs };
}

// The (up to) three fields a line is read by. A comma between two digits
// either separates, when the three fields stand apart by bare commas alone
// ("1,120,180", "1.5,95.2,140.8"), or belongs to a number, when they stand
// apart otherwise ("1,5;95,2;140,8", "1,0, 95,2, 140,8", "3\t700\t1,180.50"):
// those fields then keep their commas and are refused by their shape. Only
// the commas that could cut the three fields decide; a fourth column or a
// note after them ("1\t95.2\t140.8\t21,5") is not read.
function takenFields(line: string): string[] {
  const { fields, runs } = splitLine(line);
  const digitComma = (k: number) =>
    runs[k] === ',' &&
    !fields[k].quoted &&
    !fields[k + 1].quoted &&
    /\d$/.test(fields[k].text) &&
    /^\d/.test(fields[k + 1].text);
  const texts = fields.map((f) => f.text);
  if (![0, 1, 2].some(digitComma) || (runs[0] === ',' && runs[1] === ',')) return texts.slice(0, 3);
  const joined = [texts[0]];
  runs.forEach((_, k) => {
    if (digitComma(k)) joined[joined.length - 1] += `,${texts[k + 1]}`;
    else joined.push(texts[k + 1]);
  });
  return joined.slice(0, 3);
}

// How a field is written. A point or comma before exactly three digits after
// one to three others is a decimal mark or a thousands separator; which one
// its column tells (`readField`). Other grouping is thousands separators.
type Shape = 'whole' | 'decimal' | 'pointGroup' | 'commaGroup' | 'decimalComma' | 'thousands' | 'text';
const SHAPES: readonly (readonly [Shape, RegExp])[] = [
  ['whole', /^[+-]?\d+$/],
  ['pointGroup', /^[+-]?[1-9]\d{0,2}\.\d{3}$/],
  ['decimal', /^[+-]?(\d+\.?\d*|\.\d+)(e[+-]?\d+)?$/i],
  ['commaGroup', /^[+-]?[1-9]\d{0,2},\d{3}$/],
  ['thousands', /^[+-]?[1-9]\d{0,2}(['’\u00a0\u202f ]\d{3})+([.,]\d+)?$/],
  ['thousands', /^[+-]?[1-9]\d{0,2}(,\d{3})+(\.\d*)?$/],
  ['thousands', /^[+-]?[1-9]\d{0,2}(\.\d{3})+(,\d*)?$/],
  ['decimalComma', /^[+-]?\d*,\d+$/],
];
const shapeOf = (text: string): Shape => SHAPES.find(([, re]) => re.test(text))?.[0] ?? 'text';

// A field as its column reads it: a number, or why it is refused. "1.103"
// is a thousand and more below whole numbers, as a German spreadsheet copies
// them, and 1.103 in a column of decimals, as a dyno writes them; "1,180" is
// thousands beside numbers written with points or none, else a decimal comma.
function readField(text: string, column: ReadonlySet<Shape>): number | Refusal {
  switch (shapeOf(text)) {
    case 'whole':
    case 'decimal':
      return Number(text);
    case 'pointGroup':
      return column.has('whole') && !column.has('decimal') ? 'thousands' : Number(text);
    case 'commaGroup':
      return !column.has('decimalComma') && (column.has('whole') || column.has('decimal') || column.has('pointGroup'))
        ? 'thousands'
        : 'decimalComma';
    case 'decimalComma':
      return 'decimalComma';
    case 'thousands':
      return 'thousands';
    default:
      return 'notARow';
  }
}

interface Row {
  speed: number;
  comp: number;
  reb: number;
}

// A line that looks like data, its first field written as a number, reads
// as a row or refuses the paste; a header, a note or a blank line, whose
// first field is no number, is skipped.
function readRows(text: string): Row[] | string {
  const lines = text.split(/\r?\n/);
  const data = lines
    .map((line, at) => ({ at, fields: takenFields(line) }))
    .filter(({ fields }) => fields.length > 0 && shapeOf(fields[0]) !== 'text');
  // How each of the three columns is written, over all the lines of data.
  const columns = [0, 1, 2].map((c) => new Set(data.map(({ fields }) => shapeOf(fields[c] ?? ''))));
  const rows: Row[] = [];
  for (const { at, fields } of data) {
    const read = fields.map((f, c) => readField(f, columns[c]));
    const refusal =
      read.find((r): r is Refusal => typeof r === 'string') ??
      (read.length < 3 || !read.every(Number.isFinite) ? 'notARow' : null);
    if (refusal) return `${REFUSAL[refusal]} (line ${at + 1}: "${lines[at].trim()}").`;
    const [speed, comp, reb] = read as number[];
    rows.push({ speed, comp, reb });
  }
  return rows.length < 2 ? FEW_ROWS_MESSAGE : rows;
}

// The pasted rows resampled onto `grid` (m/s), or why they were refused.
export function parsePastedRows(text: string, grid: readonly number[]): PastedRows {
  const rows = readRows(text);
  if (typeof rows === 'string') return { curve: null, refusal: rows };
  rows.sort((a, b) => a.speed - b.speed); // stable: equal speeds keep their pasted order
  const xs = rows.map((r) => r.speed);
  const comps = rows.map((r) => r.comp);
  const rebs = rows.map((r) => r.reb);
  const at = grid.map(mpsToInPerS);
  return {
    curve: {
      grid: { points_mps: [...grid] },
      compression_n: at.map((x) => lbfToN(interpLinear(xs, comps, x))),
      rebound_n: at.map((x) => lbfToN(interpLinear(xs, rebs, x))),
      zones: { ...MEASURED_ZONES },
    },
    refusal: null,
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
