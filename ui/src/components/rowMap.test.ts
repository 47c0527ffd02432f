import { describe, expect, it } from 'vitest';
import { ownAt, ownMap, viewAt, withKnot, type RowMap, type Rows } from './rowMap';
import { rowTops } from './rowWindow';

// 1,000 rows of 40 px in a 600 px view, the list drawn 2,000 px taller than
// the rows' own 40,000 (rows never drawn were counted taller than they are).
const listOf = (heights: number[], viewHeight = 600): Rows => {
  const keys = heights.map((_h, i) => `r${i}`);
  return { keys, rowOf: new Map(keys.map((k, i) => [k, i])), tops: rowTops(heights), viewHeight };
};
const rows = listOf(Array<number>(1000).fill(40));
const tall: RowMap = { height: 42000, knots: [] };

describe('the map from the list as drawn to the rows’ own room', () => {
  it.each<[string, number, number]>([
    ['above the list (its top below the view’s)', -50, -50],
    ['at the top: the first row', 0, 0],
    ['half way: half way through the rows', (42000 - 600) / 2, (40000 - 600) / 2],
    ['at the end: the last rows', 42000 - 600, 40000 - 600],
    ['past the end (the panel below the list)', 42000 - 600 + 30, 40000 - 600 + 30],
  ])('%s', (_label, view, own) => {
    expect(ownAt(tall, rows, view)).toBeCloseTo(own, 6);
    expect(viewAt(tall, rows, own)).toBeCloseTo(view, 6);
  });

  it('is the rows’ own room for a list drawn at its own height, and for one shorter than the view', () => {
    expect(ownAt(ownMap(rows), rows, 12345)).toBe(12345);
    const short = listOf([40, 40, 40]);
    expect(ownAt({ height: 200, knots: [] }, short, 10)).toBe(10);
  });

  it('goes through each knot, straight between knots and the ends', () => {
    // At 21,000 px the view showed row 400 (at 16,000 px), 100 px into it.
    const map = withKnot(tall, rows, { view: 21000, key: 'r400', at: 100 });
    expect(ownAt(map, rows, 21000)).toBe(16100);
    expect(ownAt(map, rows, 10500)).toBe(8050);
    expect(ownAt(map, rows, (21000 + 41400) / 2)).toBeCloseTo((16100 + 39400) / 2, 6);
    expect(viewAt(map, rows, 16100)).toBe(21000);
  });

  it('holds a knot to its row when rows above it come out taller: the view there shows the same row', () => {
    const map = withKnot(tall, rows, { view: 21000, key: 'r400', at: 100 });
    const grown = listOf(Array.from({ length: 1000 }, (_h, i) => (i < 100 ? 60 : 40)));
    expect(ownAt(map, grown, 21000)).toBe(grown.tops[400] + 100);
  });

  it('drops the knots a new one leaves out of order or saying nothing', () => {
    let map = withKnot(tall, rows, { view: 10000, key: 'r300', at: 0 });
    // Its row moved past the next knot's (saved again, it went to the top): it goes.
    map = withKnot(map, rows, { view: 20000, key: 'r100', at: 0 });
    expect(map.knots.map((k) => k.key)).toEqual(['r100']);
    // A knot that a new one leaves on the line through the points beside it says nothing more.
    const far = { view: 35000, key: 'r900', at: 0 };
    const onLine = ownAt(withKnot(map, rows, far), rows, 30000);
    const row = Math.floor(onLine / 40);
    const between = withKnot(map, rows, { view: 30000, key: `r${row}`, at: onLine - row * 40 });
    expect(between.knots.map((k) => k.view)).toEqual([20000, 30000]);
    expect(withKnot(between, rows, far).knots.map((k) => k.view)).toEqual([20000, 35000]);
  });

  it('leaves out a knot whose row is no longer in the list', () => {
    const map = withKnot(tall, rows, { view: 21000, key: 'r400', at: 100 });
    const fewer = { ...rows, rowOf: new Map([...rows.rowOf].filter(([k]) => k !== 'r400')) };
    expect(ownAt(map, fewer, 21000)).toBeCloseTo((21000 * 39400) / 41400, 6);
  });
});
