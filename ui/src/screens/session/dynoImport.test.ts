import { describe, expect, it } from 'vitest';
import type { DampingCurve, StackSetup } from '../../types';
import { lbfToN } from '../../units';
import {
  buildDynoRun,
  curveRms,
  decimalCommaRefusal,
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

describe('decimalCommaRefusal', () => {
  const refused = (line: number, text: string) =>
    `Decimal commas are not read; decimals take a point (line ${line}: "${text}").`;
  it.each([
    ['semicolons', '1,5;95,2;140,8\n3,0;200,5;300,1', refused(1, '1,5;95,2;140,8')],
    ['tabs', '1,5\t95,2\t140,8', refused(1, '1,5\t95,2\t140,8')],
    ['spaces', '1,5 95,2 140,8', refused(1, '1,5 95,2 140,8')],
    ['semicolons and spaces, after a header', 'v;comp;reb\n 1,5; 95,2; 140,8 ', refused(2, '1,5; 95,2; 140,8')],
    ['two fields that read as four numbers', '1;2;3\n1,5;95,2', refused(2, '1,5;95,2')],
    ['one decimal comma among points', '1.5\t95.2\t140.8\n3\t200\t1,350', refused(2, '3\t200\t1,350')],
    ['a text column after them', '1,5;95,2;140,8;warm, dry', refused(1, '1,5;95,2;140,8;warm, dry')],
    ['thousands points', '10;1.250,5;2.100,0', refused(1, '10;1.250,5;2.100,0')],
  ])('refuses rows written with decimal commas: %s', (_label, text, message) => {
    expect(decimalCommaRefusal(text)).toBe(message);
  });

  it.each([
    ['comma-separated rows with points', '1.5,95.2,140.8\n3.0,200.5,300.1'],
    ['comma and space', '1.5, 95.2, 140.8'],
    ['the placeholder rows', '1, 120, 180\n3, 260, 420\n10, 700, 1150'],
    ['tabs with points', '1.5\t95.2\t140.8'],
    ['semicolons with points', '1.5;95.2;140.8'],
    ['spaces with points', '1.5 95.2 140.8'],
    ['extra columns', '1.5,95.2,140.8,22.5\n1.5\t95.2\t140.8\tdry'],
    ['separators at the line ends', ',1.5,95.2,140.8,\n\t1.5;95.2;140.8;'],
    ['a header and the lines skipped today', 'Temp 21,5 C\nvelocity_ips, comp_lbf, reb_lbf\n2, 150\n5, x, 9\n\n1, 120, 180'],
    ['commas of uneven spacing', '1,120, 180'],
  ])('reads as before: %s', (_label, text) => {
    expect(decimalCommaRefusal(text)).toBeNull();
  });
});

describe('parsePastedRows', () => {
  it('reads the placeholder rows as in/s and lbf on the given grid', () => {
    const grid = [0.0254, 0.0508];
    expect(parsePastedRows('1, 120, 180\n3, 260, 420', grid)).toEqual({
      grid: { points_mps: grid },
      compression_n: [120 * N, 190 * N],
      rebound_n: [180 * N, 300 * N],
      zones: { low_speed_max_mps: 0.0635, knee_mps: 0.2032, reb_low_speed_max_mps: 0.1016, reb_knee_mps: 0.254 },
    });
  });

  it('holds the end rows beyond the pasted speeds', () => {
    const c = parsePastedRows(ROWS, inGrid(0.5, 21.5))!;
    expect(c.compression_n).toEqual([lbfToN(120), lbfToN(700)]);
    expect(c.rebound_n).toEqual([lbfToN(180), lbfToN(1150)]);
  });

  const same = parsePastedRows(ROWS, inGrid(1, 2, 5, 12));
  it.each([
    ['rows out of order', '10, 700, 1150\n1, 120, 180\n3, 260, 420'],
    ['tabs', '1\t120\t180\n3\t260\t420\n10\t700\t1150'],
    ['semicolons', '1;120;180\n3;260;420\n10;700;1150'],
    ['spaces and repeated separators', '  1   120  180 \n3 ,, 260 ; 420,\n10 700 1150'],
    ['CRLF line ends', '1, 120, 180\r\n3, 260, 420\r\n10, 700, 1150\r\n'],
    ['a header, a blank, a short line and a text field', 'velocity_ips, comp_lbf, reb_lbf\n\n1, 120, 180\n2, 150\n3, 260, 420\n5, x, 9\n10, 700, 1150'],
    ['extra fields ignored', '1, 120, 180, 99\n3, 260, 420, 1, 2\n10, 700, 1150, temp'],
    ['exponents and signs', '1e0, +120, 1.8e2\n3, 260, 420\n10, 700, 1150'],
  ])('%s read the same as plain comma rows', (_label, text) => {
    expect(parsePastedRows(text, inGrid(1, 2, 5, 12))).toEqual(same);
  });

  it('a decimal comma splits the number', () => {
    // "1,5, 120, 180" is the row 1 in/s, 5 lbf, 120 lbf.
    const c = parsePastedRows('1,5, 120, 180\n3, 260, 420', inGrid(1))!;
    expect([c.compression_n[0], c.rebound_n[0]]).toEqual([lbfToN(5), lbfToN(120)]);
  });

  it('keeps negative forces negative', () => {
    const c = parsePastedRows('1, -120, -180\n3, 260, -420', inGrid(1, 2))!;
    expect(c.compression_n).toEqual([lbfToN(-120), lbfToN(70)]);
    expect(c.rebound_n).toEqual([lbfToN(-180), lbfToN(-300)]);
  });

  it.each([
    ['empty text', ''],
    ['one row', '1, 120, 180'],
    ['carriage returns alone make one line', '1, 120, 180\r3, 260, 420\r10, 700, 1150'],
    ['only a header and short lines', 'v, c, r\n1, 2\n3'],
  ])('%s gives nothing to import', (_label, text) => {
    expect(parsePastedRows(text, inGrid(1, 2))).toBeNull();
  });

  it('gives its own grid copy and zones', () => {
    const grid = inGrid(1, 2);
    const c = parsePastedRows(ROWS, grid)!;
    expect(c.grid.points_mps).not.toBe(grid);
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
