import { describe, expect, it } from 'vitest';
import type { DampingCurve, StackSetup } from '../../types';
import { lbfToN } from '../../units';
import {
  buildDynoRun,
  curveRms,
  interpLinear,
  MEASURED_ZONES,
  parsePastedRows,
  simulatedRun,
} from './dynoImport';

const N = 4.4482216152605;
const inGrid = (...inPerS: number[]) => inPerS.map((v) => v * 0.0254);
const ROWS = '1, 120, 180\n3, 260, 420\n10, 700, 1150';

describe('interpLinear', () => {
  it.each([
    ['no rows', [], [], 5, 0],
    ['one row holds everywhere', [2], [7], 9, 7],
    ['below the first speed holds the first force', [1, 3], [10, 30], 0.2, 10],
    ['above the last speed holds the last force', [1, 3], [10, 30], 40, 30],
    ['half way', [1, 3], [10, 30], 2, 20],
    ['on a row', [1, 3, 10], [10, 30, 70], 3, 30],
    ['a repeated speed gives its first row', [1, 2, 2, 3], [0, 10, 20, 30], 2, 10],
    ['just above a repeated speed starts from its last row', [1, 2, 2, 3], [0, 10, 20, 30], 2.5, 25],
    ['repeated last speed holds the last row', [1, 3, 3], [0, 10, 20], 3, 20],
  ])('%s', (_label, xs, ys, x, want) => {
    expect(interpLinear(xs, ys, x)).toBe(want);
  });
});

describe('parsePastedRows', () => {
  const read = (text: string, grid = inGrid(1, 2)) => parsePastedRows(text, grid);

  it('reads the placeholder rows as in/s and lbf on the given grid', () => {
    const grid = [0.0254, 0.0508];
    expect(read('1, 120, 180\n3, 260, 420', grid)).toEqual({
      curve: {
        grid: { points_mps: grid },
        compression_n: [120 * N, 190 * N],
        rebound_n: [180 * N, 300 * N],
        zones: { low_speed_max_mps: 0.0635, knee_mps: 0.2032, reb_low_speed_max_mps: 0.1016, reb_knee_mps: 0.254 },
      },
      refusal: null,
    });
  });

  it('holds the end rows beyond the pasted speeds', () => {
    const c = read(ROWS, inGrid(0.5, 21.5)).curve!;
    expect(c.compression_n).toEqual([lbfToN(120), lbfToN(700)]);
    expect(c.rebound_n).toEqual([lbfToN(180), lbfToN(1150)]);
  });

  const grid = inGrid(1, 2, 5, 12);
  const same = read(ROWS, grid);
  it.each([
    ['rows out of order', '10, 700, 1150\n1, 120, 180\n3, 260, 420'],
    ['bare commas', '1,120,180\n3,260,420\n10,700,1150'],
    ['tabs', '1\t120\t180\n3\t260\t420\n10\t700\t1150'],
    ['semicolons', '1;120;180\n3;260;420\n10;700;1150'],
    ['spaces and repeated separators', '  1   120  180 \n3 ,, 260 ; 420,\n10 700 1150'],
    ['separators at the line ends', ',1,120,180,\n\t3;260;420;\n10 700 1150 '],
    ['CRLF line ends', '1, 120, 180\r\n3, 260, 420\r\n10, 700, 1150\r\n'],
    ['a header, a blank line and notes', 'velocity_ips, comp_lbf, reb_lbf\n\n1, 120, 180\nTemp 21,5 C\n3, 260, 420\nshim stack B, 2 × 0,3\n10, 700, 1150'],
    ['extra fields ignored', '1, 120, 180, 99\n3, 260, 420, 1, 2\n10, 700, 1150, temp'],
    ['a fourth column written with a decimal comma', '1\t120\t180\t21,5\n3\t260\t420\t22,0\n10\t700\t1150\t23,5'],
    ['a note after the numbers', '1, 120, 180, shim 3,4\n3, 260, 420\n10, 700, 1150, warm, dry'],
    ['bare commas before a note', '1,120,180,warm dry\n3,260,420\n10,700,1150'],
    ['exponents and signs', '1e0, +120, 1.8e2\n3, 260, 420\n10, 700, 1150'],
    ['whole numbers below a thousand, as a German spreadsheet copies them', 'v\tcomp\treb\n1\t120\t180\n3\t260\t420\n10\t700\t1150'],
    ['quoted fields of a CSV', '"velocity_ips","comp_lbf","reb_lbf"\n"1","120","180"\n"3";"260";"420"\n10,"700",1150'],
    ['points and commas spaced alike', '1.0, 120.0, 180.0\n3.0, 260.0, 420.0\n10.0, 700.0, 1150.0'],
  ])('%s read the same as plain comma rows', (_label, text) => {
    expect(read(text, grid)).toEqual(same);
  });

  // A grid beyond both ends holds the slowest and the fastest row's forces.
  it.each([
    ['three decimals in a column of decimals, as a dyno writes them', '0.125\t12.500\t20.000\n1.250\t95.200\t140.800', [12.5, 95.2], [20, 140.8]],
    ['three decimals in a column of them alone', '1.000\t95.200\t140.800\n3.000\t260.000\t420.000', [95.2, 260], [140.8, 420]],
  ])('%s read as decimals', (_label, text, comps, rebs) => {
    const c = read(text, inGrid(0, 100)).curve!;
    expect(c.compression_n).toEqual(comps.map(lbfToN));
    expect(c.rebound_n).toEqual(rebs.map(lbfToN));
  });

  it('keeps negative forces negative', () => {
    const c = read('1, -120, -180\n3, 260, -420').curve!;
    expect(c.compression_n).toEqual([lbfToN(-120), lbfToN(70)]);
    expect(c.rebound_n).toEqual([lbfToN(-180), lbfToN(-300)]);
  });

  const DECIMAL = 'Decimal commas are not read; decimals take a point';
  const THOUSANDS = 'Thousands separators are not read; write numbers without them, as 1180.5';
  const NOT_A_ROW = 'A row takes three numbers: velocity_ips, comp_lbf, reb_lbf';
  it.each([
    // Decimal commas, and commas between digits beside other separators.
    ['semicolons', '1,5;95,2;140,8\n3,0;200,5;300,1', DECIMAL, 1],
    ['tabs, after a header', 'Speed\tComp\tReb\n1,5\t95,2\t140,8\n3,0\t200,5\t300,1', DECIMAL, 2],
    ['spaces', '1,5 95,2 140,8\n3,0 200,5 300,1', DECIMAL, 1],
    ['semicolons and spaces', 'v;comp;reb\n 1,5; 95,2; 140,8 \n3;200;300', DECIMAL, 2],
    ['comma and space after the placeholder', '1, 120, 180\n1,0, 95,2, 140,8\n3,0, 200,5, 300,1', DECIMAL, 2],
    ['a whole speed and decimal forces after the placeholder', '1, 95,2, 140,8\n3, 200,5, 300,1', DECIMAL, 1],
    ['bare commas, then a comma and a space', '1,120, 180\n3,260, 420', DECIMAL, 1],
    ['two fields that read as four numbers', '1;2;3\n1,5;95,2', DECIMAL, 2],
    ['a CSV quoting its decimal commas', '"v";"comp";"reb"\n"0,5";"12,5";"20"\n"1,0";"30,5";"45"', DECIMAL, 2],
    ['a text column after decimal commas', '1,5;95,2;140,8;warm, dry\n3;200;300', DECIMAL, 1],
    // Thousands separators, as spreadsheets copy them.
    ['a Swiss spreadsheet, grouped with ’', 'Speed\tComp\tReb\n1\t120\t180.50\n3\t700\t1’180.50\n8\t2’100\t3’650.00', THOUSANDS, 3],
    ["a Swiss spreadsheet, grouped with '", '1\t120\t180.50\n3\t700\t1\'180.50', THOUSANDS, 2],
    ['a Swiss spreadsheet, grouped with a no-break space', '1\t120\t180.5\n3\t700\t1\u00a0180.5', THOUSANDS, 2],
    ['a French spreadsheet, grouped with a narrow no-break space', '1\t120\t180\n3\t700\t1\u202f180', THOUSANDS, 2],
    ['a German spreadsheet, whole numbers grouped with points below smaller ones', 'v\tcomp\treb\n1\t120\t180\n3\t700\t985\n5\t1.103\t1.858\n8\t1.600\t2.700', THOUSANDS, 4],
    ['the same pasted fastest first', '8\t1.600\t2.700\n3\t700\t985', THOUSANDS, 1],
    ['a German spreadsheet, grouped with a point before a decimal comma', '1\t120\t180\n3\t700\t1.180,50', THOUSANDS, 2],
    ['German CSV', '1;120;180\n10;1.250,5;2.100,0', THOUSANDS, 2],
    ['an English spreadsheet, grouped with commas', '1.00\t120.00\t180.00\n3.00\t700.00\t1,180.50', THOUSANDS, 2],
    ['an English spreadsheet of whole numbers', '1\t120\t180\n3\t700\t1,180', THOUSANDS, 2],
    ['one comma group among points', '1.5\t95.2\t140.8\n3\t200\t1,350', THOUSANDS, 2],
    ['millions grouped with commas', '1,2,3\n9\t"1,234,567"\t8', THOUSANDS, 2],
    ['a CSV quoting its thousands', 'v,comp,reb\n1,120,180\n3,"1,180.5",985', THOUSANDS, 3],
    // Lines that start as data but do not read as a row.
    ['a letter inside a number', '1\t120\t180\n3\t70O\t985', NOT_A_ROW, 2],
    ['a text field', '1, 120, 180\n5, x, 9', NOT_A_ROW, 2],
    ['two numbers', '1, 120, 180\n2, 150\n3, 260, 420', NOT_A_ROW, 2],
    ['an empty quoted field', '"1";"120";"180"\n"3";"";"420"', NOT_A_ROW, 2],
    ['a number past the range of a double', '1, 120, 180\n3, 260, 1e400', NOT_A_ROW, 2],
    ['carriage returns alone make one line', '1, 120, 180\r3, 260, 420', NOT_A_ROW, 1],
  ])('refuses %s, naming the line', (_label, text, why, line) => {
    expect(read(text)).toEqual({ curve: null, refusal: `${why} (line ${line}: "${text.split('\n')[line - 1].trim()}").` });
  });

  it.each([
    ['empty text', ''],
    ['one row', '1, 120, 180'],
    ['only a header and notes', 'v, c, r\nrun 3 at 21,5 C'],
  ])('%s asks for two rows', (_label, text) => {
    expect(read(text)).toEqual({ curve: null, refusal: 'Paste at least two rows: velocity_ips, comp_lbf, reb_lbf.' });
  });

  it('gives its own grid copy and zones', () => {
    const g = inGrid(1, 2);
    const c = read(ROWS, g).curve!;
    expect(c.grid.points_mps).not.toBe(g);
    expect(c.zones).toEqual(MEASURED_ZONES);
    expect(c.zones).not.toBe(MEASURED_ZONES);
  });
});

const curve = (points: number, comp: number[], reb: number[]): DampingCurve => ({
  grid: { points_mps: inGrid(...Array.from({ length: points }, (_, i) => i + 1)) },
  compression_n: comp,
  rebound_n: reb,
  zones: MEASURED_ZONES,
});

describe('curveRms', () => {
  // The back end's rms_error_vs fixture, with its exact figures.
  it.each([
    ['one point', curve(1, [10], [0]), curve(1, [0], [0]), 7.0710678118654755],
    ['the same curve', curve(1, [10], [0]), curve(1, [10], [0]), 0],
    ['8 against 5 points', curve(8, [1, 1, 1, 1, 1, 9, 9, 9], [0, 0, 0, 0, 0, 9, 9, 9]), curve(5, [0, 0, 0, 0, 0], [0, 0, 0, 0, 0]), Math.sqrt(5 / 10)],
    ['no points', curve(0, [], []), curve(1, [5], [5]), 0],
  ])('%s', (_label, a, b, want) => {
    expect(curveRms(a, b)).toBe(want);
    expect(curveRms(b, a)).toBe(want);
  });
});

describe('simulated run', () => {
  it('is the prediction softened in compression and firmed in rebound, on its grid and zones', () => {
    const predicted = { ...curve(2, [100, 200], [300, 400]), zones: { ...MEASURED_ZONES, knee_mps: 0.3 } };
    const run = simulatedRun(predicted);
    expect(run).toEqual({ ...predicted, compression_n: [85, 170], rebound_n: [300 * 1.12, 400 * 1.12] });
    run.grid.points_mps[0] = 9;
    run.zones.knee_mps = 9;
    expect(predicted.grid.points_mps[0]).toBe(0.0254);
    expect(predicted.zones.knee_mps).toBe(0.3);
  });
});

describe('the dyno run record', () => {
  const stack = { id: 'suggested', gas_pressure_pa: 1034213.6 } as StackSetup;
  const measured = curve(1, [1], [2]);

  it('carries its keys in order, the tested stack gas and the shock piston', () => {
    const run = buildDynoRun({ vehicleId: 'veh-1', corner: 'RearLeft', stack, pistonId: 'fox-2.5', curve: measured });
    expect(Object.keys(run)).toEqual([
      'id', 'source', 'vehicle_id', 'corner', 'stack_id', 'piston_id', 'gas_pressure_pa', 'temperature_c', 'samples', 'curve',
    ]);
    expect(run).toMatchObject({
      source: 'laba7_csv',
      vehicle_id: 'veh-1',
      corner: 'RearLeft',
      stack_id: 'suggested',
      piston_id: 'fox-2.5',
      gas_pressure_pa: 1034213.6,
      temperature_c: null,
      samples: [],
      curve: measured,
    });
    expect(run.id).toMatch(/^run-[0-9a-z]+-[0-9a-z]+$/);
  });

  it.each([null, undefined])('no shock (%s) sends the empty piston id', (pistonId) => {
    expect(buildDynoRun({ vehicleId: 'v', corner: 'FrontRight', stack, pistonId, curve: measured }).piston_id).toBe('');
  });
});
