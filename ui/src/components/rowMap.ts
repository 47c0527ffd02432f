// Where the view of a long list stands among the list's rows. The list is
// drawn with rows never drawn counted at a mean height, so the list as
// drawn and the rows' own heights part a little; and the list keeps its
// height while it scrolls (rowPlacement). The map goes from where the view
// stands in the list as drawn to where it stands among the rows' own
// heights: straight between the list's top (the first row), its end (the
// last row) and the places where a row came out taller or shorter than
// counted, each place holding the row the view showed there. Between those
// the rows slide a little against the scroll, which takes up the difference
// by the time the view reaches the next place or an end of the list; and a
// view that comes back to a place shows there what it showed before.

// The view's top at `view` (pixels below the top of the list as drawn) showed
// the row `key`, `at` pixels below that row's top.
export interface Knot {
  view: number;
  key: string;
  at: number;
}

export interface RowMap {
  // The list's height as drawn.
  height: number;
  // By `view`, rising.
  knots: readonly Knot[];
}

export interface Rows {
  keys: readonly string[];
  // Each key's row.
  rowOf: ReadonlyMap<string, number>;
  // The rows' tops by the heights known now (rowTops).
  tops: readonly number[];
  // How tall the visible part of the scroller is.
  viewHeight: number;
}

interface Point {
  view: number;
  own: number;
  knot?: Knot;
}

const ownOf = (k: Knot, rows: Rows): number | undefined => {
  const row = rows.rowOf.get(k.key);
  return row === undefined ? undefined : rows.tops[row] + k.at;
};

// The map's points in order: the top, the knots that still hold (their row
// is in the list, in order with the others), the end.
function points(map: RowMap, rows: Rows): Point[] {
  const { tops, viewHeight } = rows;
  const end: Point = { view: map.height - viewHeight, own: tops[tops.length - 1] - viewHeight };
  const out: Point[] = [{ view: 0, own: 0 }];
  for (const knot of map.knots) {
    const own = ownOf(knot, rows);
    const last = out[out.length - 1];
    if (own !== undefined && knot.view > last.view && knot.view < end.view && own >= last.own && own <= end.own) {
      out.push({ view: knot.view, own, knot });
    }
  }
  out.push(end);
  return out;
}

// Along the points' line (at a slope of one past either end): the `to`
// coordinate where the `from` one is x.
function along(ps: readonly Point[], from: 'view' | 'own', to: 'view' | 'own', x: number): number {
  const end = ps[ps.length - 1];
  if (x <= 0 || end.view <= 0 || end.own <= 0) return x;
  if (x >= end[from]) return end[to] + x - end[from];
  let i = 1;
  while (ps[i][from] < x) i += 1;
  const a = ps[i - 1];
  const b = ps[i];
  return b[from] === a[from] ? a[to] : a[to] + ((b[to] - a[to]) * (x - a[from])) / (b[from] - a[from]);
}

// Where among the rows' own heights a view standing at `view` stands.
export const ownAt = (map: RowMap, rows: Rows, view: number): number => along(points(map, rows), 'view', 'own', view);

// Where the view would stand to show the list's own place `own` at its top.
export const viewAt = (map: RowMap, rows: Rows, own: number): number => along(points(map, rows), 'own', 'view', own);

// A map of the rows' own heights: nothing taken up yet.
export const ownMap = (rows: Rows): RowMap => ({ height: rows.tops[rows.tops.length - 1], knots: [] });

// The map that also holds `knot`; the knots out of order with it (their
// rows moved in the list) go, and so do those it leaves saying nothing (within
// half a pixel of the line through the points beside them).
export function withKnot(map: RowMap, rows: Rows, knot: Knot): RowMap {
  const own = ownOf(knot, rows);
  if (own === undefined) return map;
  const fits = (k: Knot) => {
    const o = ownOf(k, rows);
    return o !== undefined && (k.view < knot.view ? o <= own : k.view > knot.view && o >= own);
  };
  const ps = points({ ...map, knots: [...map.knots.filter(fits), knot].sort((a, b) => a.view - b.view) }, rows);
  const out: Point[] = [ps[0]];
  for (let i = 1; i < ps.length - 1; i += 1) {
    const a = out[out.length - 1];
    const b = ps[i + 1];
    const p = ps[i];
    if (p.knot === knot || Math.abs(along([a, b], 'view', 'own', p.view) - p.own) >= 0.5) out.push(p);
  }
  return { ...map, knots: out.slice(1).map((p) => p.knot!) };
}

