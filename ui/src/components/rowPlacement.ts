// Where the drawn rows of a long list go, from one look at the view to the
// next. The web view animates a scroll (a wheel notch, End, a drag of the
// thumb) towards a place it worked out as the scroll began, and a script
// that moves the scroller meanwhile ends that scroll there. So the list
// never moves its scroller while it scrolls, and it keeps its height: a row
// drawn for the first time that is taller or shorter than it was counted is
// taken up by the spacers (through the map of rowMap), and the rows in view
// stay where they were.
import { ownAt, ownMap, viewAt, withKnot, type RowMap, type Rows } from './rowMap';
import { rowWindow, unmeasured, type RowWindow } from './rowWindow';

// The rows to draw for a view at `viewTop`, and the spacers' heights: the
// row at the map's place shows at the view's top, and the list keeps its
// height. The spacer above is whole pixels, so that the rows lie on the same
// fraction of a pixel wherever the view goes.
export function placeRows(map: RowMap, rows: Rows, viewTop: number, overscan?: number): RowWindow {
  const { tops, keys, viewHeight } = rows;
  const count = keys.length;
  if (tops.length !== count + 1 || !(viewHeight >= 0) || !Number.isFinite(viewTop)) return unmeasured(count);
  const own = ownAt(map, rows, viewTop);
  const { first, end } = rowWindow({ tops, count, viewTop: own, viewHeight }, overscan);
  if (first === 0 && end === count) return { first, end, before: 0, after: 0 };
  const before = Math.max(0, Math.round(viewTop - own + tops[first]));
  const after = Math.max(0, map.height - before - (tops[end] - tops[first]));
  return { first, end, before, after };
}

// A run of rows drawn, or the room of rows that are not.
export type RowPart = { rows: [first: number, end: number] } | { spacer: number };

// The parts of a list drawn as `win` says, with the rows `pin` (first, end)
// drawn too wherever they are: the row holding the keyboard's focus and its
// neighbours, so that the focus stays on its control however far the list
// scrolls and Tab goes on from there to the next row. They lie where the
// view would show them at its top (pinTop), as far as the spacer has room.
export function rowParts(
  win: RowWindow,
  tops: readonly number[],
  pin: readonly [number, number] | null,
  pinTop: (row: number) => number = (row) => tops[row],
): RowPart[] {
  const parts: RowPart[] = [];
  const spacer = (h: number) => {
    if (h > 0) parts.push({ spacer: h });
  };
  const rows = (f: number, e: number) => {
    if (e > f) parts.push({ rows: [f, e] });
  };
  let { first, end, before, after } = win;
  if (!pin || pin[1] <= pin[0] || tops.length <= Math.max(end, pin[1])) {
    spacer(before);
    rows(first, end);
    spacer(after);
    return parts;
  }
  const [pf, pe] = pin;
  const room = tops[pe] - tops[pf];
  if (pe < first) {
    const top = Math.round(Math.min(Math.max(pinTop(pf), 0), Math.max(before - room, 0)));
    spacer(top);
    rows(pf, pe);
    spacer(before - top - room);
  } else if (pf > end) {
    const from = before + tops[end] - tops[first];
    const top = Math.round(Math.min(Math.max(pinTop(pf), from), from + Math.max(after - room, 0)));
    spacer(before);
    rows(first, end);
    spacer(top - from);
    rows(pf, pe);
    spacer(after - (top - from) - room);
    return parts;
  } else {
    // Touching the window or in it: one run.
    if (pf < first) {
      before = Math.max(0, before - (tops[first] - tops[pf]));
      first = pf;
    }
    if (pe > end) {
      after = Math.max(0, after - (tops[pe] - tops[end]));
      end = pe;
    }
    spacer(before);
  }
  rows(first, end);
  spacer(after);
  return parts;
}

// The rows as they were drawn last, and what they were worked out from.
export interface Placement {
  map: RowMap;
  win: RowWindow;
  // The window with the rows kept drawn besides (rowParts), in order.
  parts: readonly RowPart[];
  // The list's keys, and the tops of its rows by the heights known then.
  keys: readonly string[];
  tops: readonly number[];
  // Where the view's top stood, in pixels below the top of the list's first row.
  viewTop: number;
}

// What the list sees at one look.
export interface Look {
  rows: Rows;
  viewTop: number;
  // The scroller changed its width, which wraps names otherwise: the row at
  // the view's top stays there, and the list takes its rows' own height.
  resized: boolean;
  // Rows drawn wherever they are (rowParts), or null.
  pin: readonly [number, number] | null;
  // Not a scroll (the focus came to a row): the list takes its rows' own
  // height and place again, the view's scroll moving with them.
  settle?: boolean;
}

// Closer than this, a row is where it was meant to be: the spacers are whole pixels.
const LANDED_PX = 1;

const measured = (p: { keys: readonly string[]; tops: readonly number[] }) => p.tops.length === p.keys.length + 1;

// A row of the last drawing that the view shows (the one at its top edge,
// else the first one in it) and where it is to be now: where it was, moved
// with the view after a resize; a row of the window slid as the map has it
// for the scroll (rows kept drawn apart lie where the map has them already).
function anchorOf(prev: Placement, { rows, viewTop, resized }: Look, map: RowMap): { key: string; top: number } | null {
  const from = resized ? prev.viewTop : viewTop;
  const slide = resized ? viewTop - prev.viewTop : viewTop - prev.viewTop - (ownAt(map, rows, viewTop) - ownAt(map, rows, prev.viewTop));
  let y = 0;
  for (const part of prev.parts) {
    if ('spacer' in part) {
      y += part.spacer;
      continue;
    }
    const [first, end] = part.rows;
    const moves = resized || (first <= prev.win.first && prev.win.first < end);
    for (let i = first; i < end; i += 1) {
      const top = y;
      y += prev.tops[i + 1] - prev.tops[i];
      if (top >= from + rows.viewHeight) return null;
      if (y > from && rows.rowOf.has(prev.keys[i])) return { key: prev.keys[i], top: moves ? top + slide : top };
    }
  }
  return null;
}

// Where a drawn row's top lies in the list as drawn, or NaN when it is not drawn.
function topIn(win: RowWindow, tops: readonly number[], row: number | undefined): number {
  return row !== undefined && row >= win.first && row < win.end ? win.before + tops[row] - tops[win.first] : NaN;
}

// The next placement, and how far the view's own scroll is to move with it
// (never while it scrolls): after a resize, what the spacers could not take
// up of where the row at the view's top was to stay; for a settle, to where
// the rows it shows lie in their own room.
export function nextPlacement(prev: Placement | null, look: Look, overscan?: number): { placement: Placement; scroll: number } {
  const { rows, viewTop, resized, pin } = look;
  const { keys, tops } = rows;
  const count = keys.length;
  if (!measured(rows)) {
    const win = unmeasured(count);
    return { placement: { map: { height: 0, knots: [] }, win, parts: rowParts(win, tops, null), keys, tops, viewTop }, scroll: 0 };
  }
  const last = prev !== null && measured(prev) ? prev : null;
  // The same list at the same width keeps its height; another list takes
  // its rows' change of height, another width its rows' own height.
  let map =
    !last || resized
      ? ownMap(rows)
      : last.keys === keys
        ? last.map
        : { ...last.map, height: last.map.height + tops[count] - last.tops[last.keys.length] };
  if (look.settle && last) {
    // Nothing moves on screen: the rows take their own room and the view goes with them.
    const to = viewTop + Math.round(ownAt(map, rows, viewTop) - viewTop);
    const own = ownMap(rows);
    const at = placeRows(own, rows, to, overscan);
    const parts = rowParts(at, tops, pin);
    return { placement: { map: own, win: at, parts, keys, tops, viewTop: to }, scroll: to - viewTop };
  }
  const anchor = last ? anchorOf(last, look, map) : null;
  let win = placeRows(map, rows, viewTop, overscan);
  let scroll = 0;
  if (anchor) {
    const row = rows.rowOf.get(anchor.key);
    if (!(Math.abs(topIn(win, tops, row) - anchor.top) <= LANDED_PX)) {
      map = withKnot(map, rows, { view: viewTop, key: anchor.key, at: viewTop - anchor.top });
      win = placeRows(map, rows, viewTop, overscan);
    }
    if (resized) scroll = topIn(win, tops, row) - anchor.top || 0;
  }
  // A list drawn whole is its rows' own height.
  if (win.first === 0 && win.end === count) map = ownMap(rows);
  const parts = rowParts(win, tops, pin, (r) => viewAt(map, rows, tops[r]));
  return { placement: { map, win, parts, keys, tops, viewTop }, scroll };
}
