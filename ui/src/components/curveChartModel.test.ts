import { describe, expect, it } from 'vitest';
import type { DampingCurve } from '../types';
import { lbfToN } from '../units';
import {
  axisDomains,
  axisTitles,
  chartModel,
  chartRows,
  chartTable,
  drawnLayers,
  niceTicks,
  seriesOrder,
  svgSpaces,
  tickText,
  tooltipHeading,
  tooltipValue,
  zoneLines,
} from './curveChartModel';

const ZONES = { low_speed_max_mps: 0.0635, knee_mps: 0.2032, reb_low_speed_max_mps: 0.1016, reb_knee_mps: 0.254 };

function curve(inPerS: number[], comp: number[], reb: number[]): DampingCurve {
  return { grid: { points_mps: inPerS.map((v) => v * 0.0254) }, compression_n: comp, rebound_n: reb, zones: ZONES };
}

const TARGET = curve([1, 2, 25], [lbfToN(100), lbfToN(150), lbfToN(900)], [lbfToN(120), lbfToN(200), lbfToN(1300)]);

describe('chart rows', () => {
  it('converts speeds and forces and plots rebound below zero', () => {
    const rows = chartRows(drawnLayers([{ name: 'target', curve: TARGET, color: 'x' }]), 'imperial');
    expect(rows).toHaveLength(3);
    expect(rows[0].v).toBeCloseTo(1, 12);
    expect(rows[2].v).toBeCloseTo(25, 12);
    expect(rows[1]['target comp']).toBeCloseTo(150, 9);
    expect(rows[1]['target reb']).toBeCloseTo(-200, 9);
  });

  it('metric plots SI unchanged: a 300 N rebound at -300, read back as 300 N', () => {
    const c = curve([1], [250], [300]);
    const [row] = chartRows(drawnLayers([{ name: 'measured', curve: c, color: 'x' }]), 'metric');
    expect(row).toEqual({ v: 0.0254, 'measured comp': 250, 'measured reb': -300 });
    expect(tooltipValue(row['measured reb'], 'metric')).toBe('300 N');
  });

  it('the first layer with a curve gives the grid; missing layers add no series', () => {
    const measured = curve([3, 6], [10, 20], [30, 40]);
    const drawn = drawnLayers([
      { name: 'target', curve: null, color: 'a' },
      { name: 'suggested', color: 'b' },
      { name: 'measured', curve: measured, color: 'c' },
      { name: 'late', curve: TARGET, color: 'd' },
    ]);
    expect(drawn.map((l) => l.name)).toEqual(['measured', 'late']);
    expect(seriesOrder(drawn)).toEqual(['measured comp', 'measured reb', 'late comp', 'late reb']);
    const rows = chartRows(drawn, 'metric');
    expect(rows.map((r) => r.v)).toEqual(measured.grid.points_mps);
    expect(Object.keys(rows[0])).toEqual(['v', 'measured comp', 'measured reb', 'late comp', 'late reb']);
    // Read at the same index, not at the same speed.
    expect(rows[1]['late comp']).toBe(TARGET.compression_n[1]);
  });

  it.each([
    ['a force the back end wrote as null', curve([1, 2], [5, null as unknown as number], [5, 6]), 'comp'],
    ['a curve shorter than the first layer', curve([1, 2], [5], [5, 6]), 'comp'],
  ])('%s leaves a gap, not a zero', (_label, other, side) => {
    const rows = chartRows(
      drawnLayers([
        { name: 'a', curve: curve([1, 2], [1, 2], [1, 2]), color: 'x' },
        { name: 'b', curve: other, color: 'y' },
      ]),
      'metric',
    );
    expect(rows[1][`b ${side}`]).toBeUndefined();
    expect(axisDomains(rows).y).toEqual([-6, 5]);
  });

  it('nothing drawn gives no rows', () => {
    expect(chartRows(drawnLayers([{ name: 'target', curve: null, color: 'x' }]), 'imperial')).toEqual([]);
  });
});

describe('axes', () => {
  it.each([
    ['both sides', [{ v: 2, a: 10, b: -30 }, { v: 9, a: 50, b: -70 }], [0, 9], [-70, 50]],
    ['the speed axis starts at 0 above the first point', [{ v: 3, a: 1, b: -1 }, { v: 5, a: 2, b: -2 }], [0, 5], [-2, 2]],
    ['force axis keeps 0 when all forces are positive', [{ v: 1, a: 10, b: 20 }], [0, 1], [0, 20]],
    ['negative compression lowers the force axis', [{ v: 1, a: -15, b: -5 }], [0, 1], [-15, -5]],
    ['no rows', [], [0, 0], [0, 0]],
  ])('domains: %s', (_label, rows, x, y) => {
    expect(axisDomains(rows)).toEqual({ x, y });
  });

  it.each([
    ['imperial', 'shaft velocity (in/s)', 'force (lbf)  comp ↑ / reb ↓'],
    ['metric', 'shaft velocity (m/s)', 'force (N)  comp ↑ / reb ↓'],
  ] as const)('titles in %s', (units, x, y) => {
    expect(axisTitles(units)).toEqual({ x, y });
  });

  it('the force title keeps its double space when drawn', () => {
    expect(svgSpaces(axisTitles('metric').y)).toBe('force (N) \u00a0comp ↑ / reb ↓');
    expect(svgSpaces('a b')).toBe('a b');
  });

  it.each([
    ['a speed axis', [0, 21.499999999999996], [0, 5, 10, 15, 20]],
    ['a metric speed axis', [0, 0.5461], [0, 0.1, 0.2, 0.3, 0.4, 0.5]],
    ['a force axis across zero', [-151.7, 101.2], [-150, -100, -50, 0, 50, 100]],
    ['a large force axis', [-5912, 3120.5], [-4000, -2000, 0, 2000]],
    ['an empty axis', [0, 0], [0]],
    ['an axis of next to no force', [0, 1.2e-103], [0, 2e-104, 4e-104, 6e-104, 8e-104, 1e-103, 1.2e-103]],
    ['an axis near the largest double', [-1e308, 0], [-1e308, -8e307, -6e307, -4e307, -2e307, 0]],
    ['an axis too narrow for a step', [0, 5e-324], [0, 5e-324]],
  ] as const)('round ticks of %s', (_label, domain, ticks) => {
    expect(niceTicks([...domain])).toEqual(ticks);
  });

  it.each([
    [21.499999999999996, '21.5'],
    [0.5461, '0.546'],
    [-1234.5678, '-1235'],
    [12.34, '12.3'],
    [5, '5'],
    [-0.0001, '0'],
  ])('tick %s reads %s', (value, text) => {
    expect(tickText(value)).toBe(text);
  });
});

describe('zone lines', () => {
  it('stand at 2.5, 8, 4 and 10 in/s with their labels and colours', () => {
    const lines = zoneLines(ZONES, 'imperial', 25);
    expect(lines.map((l) => [l.label, Number(l.x.toFixed(9)), l.stroke, l.labelColor, l.position])).toEqual([
      ['LSC', 2.5, '#3a3f48', '#6b7280', 'insideTop'],
      ['HSC', 8, '#3a3f48', '#6b7280', 'insideTop'],
      ['LSR', 4, '#2a2e36', '#5a6068', 'insideBottom'],
      ['HSR', 10, '#2a2e36', '#5a6068', 'insideBottom'],
    ]);
  });

  it.each([
    ['a 9 in/s axis drops HSR', 'imperial', 9, ['LSC', 'HSC', 'LSR']],
    ['a 3 in/s axis keeps only LSC', 'imperial', 3, ['LSC']],
    ['metric speeds in m/s', 'metric', 0.2, ['LSC', 'LSR']],
  ] as const)('%s', (_label, units, xMax, labels) => {
    expect(zoneLines(ZONES, units, xMax).map((l) => l.label)).toEqual(labels);
  });
});

describe('tooltip', () => {
  it.each([
    [1, 'imperial', '1.0 in/s'],
    [12.94, 'imperial', '12.9 in/s'],
    [0.5461, 'metric', '0.55 m/s'],
    [0.0254, 'metric', '0.03 m/s'],
    [0.0508, 'metric', '0.05 m/s'],
  ] as const)('heading of %s %s', (v, units, text) => {
    expect(tooltipHeading(v, units)).toBe(text);
  });

  it.each([
    [-1299.6, 'imperial', '1300 lbf'],
    [150.4, 'imperial', '150 lbf'],
    [-300, 'metric', '300 N'],
    [undefined, 'metric', '— N'],
  ] as const)('value %s %s', (value, units, text) => {
    expect(tooltipValue(value, units)).toBe(text);
  });
});

// What a screen reader reads in place of the drawing: the drawn lines'
// values at every grid speed, as the tooltip writes them.
describe('table of the drawn values', () => {
  const missing = { ...TARGET, rebound_n: [lbfToN(120), null, lbfToN(1300)] } as unknown as DampingCurve;
  it.each([
    [
      'imperial, two layers, one not drawn',
      [{ name: 'target', curve: TARGET, color: 'a' }, { name: 'suggested', curve: null, color: 'b' }, { name: 'measured', curve: TARGET, color: 'c' }],
      'imperial',
      ['shaft velocity (in/s)', 'target comp (lbf)', 'target reb (lbf)', 'measured comp (lbf)', 'measured reb (lbf)'],
      [
        ['1.0', '100', '120', '100', '120'],
        ['2.0', '150', '200', '150', '200'],
        ['25.0', '900', '1300', '900', '1300'],
      ],
    ],
    [
      'metric: m/s with two decimals, N',
      [{ name: 'predicted', curve: TARGET, color: 'a' }],
      'metric',
      ['shaft velocity (m/s)', 'predicted comp (N)', 'predicted reb (N)'],
      [
        ['0.03', '445', '534'],
        ['0.05', '667', '890'],
        ['0.64', '4003', '5783'],
      ],
    ],
    [
      'a force the back end could not compute',
      [{ name: 'predicted', curve: missing, color: 'a' }],
      'imperial',
      ['shaft velocity (in/s)', 'predicted comp (lbf)', 'predicted reb (lbf)'],
      [
        ['1.0', '100', '120'],
        ['2.0', '150', '—'],
        ['25.0', '900', '1300'],
      ],
    ],
  ] as const)('%s', (_label, layers, units, head, rows) => {
    expect(chartTable(chartModel(layers, units)!, units)).toEqual({ head, rows });
  });
});
