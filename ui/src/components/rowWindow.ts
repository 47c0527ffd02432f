// Which rows of a long list to draw: those in view and a few beyond each
// edge, with the room of the rest kept by a spacer above and one below, so
// that the list scrolls as if every row were there. Rows need not be alike:
// a long name wraps onto a second line. A row drawn once keeps its measured
// height; one never drawn counts as the mean of those measured, so that the
// list's height is the rows' own on average (a list where one name in seven
// wraps would come out short counted at the typical one-line row).

export interface RowView {
  // Where each row starts and, last, where the list ends, in pixels from the
  // top of its first row (rowTops); empty while no row has been measured.
  tops: readonly number[];
  // Rows in the list.
  count: number;
  // Where the visible part of the scroller starts, in pixels below the top
  // of the list's first row (negative while the list starts lower down).
  viewTop: number;
  // How tall the visible part of the scroller is.
  viewHeight: number;
}

export interface RowWindow {
  // Rows first to end (not included) are drawn.
  first: number;
  end: number;
  // The spacers' heights, above and below the drawn rows.
  before: number;
  after: number;
}

// Drawn beyond each edge of the view, so that Tab from the last row drawn
// reaches the next one (the browser scrolls it in, which draws more) and a
// short scroll shows rows already there.
export const OVERSCAN = 8;
// Drawn before anything is measured: enough to fill a tall window, and to measure rows by.
export const UNMEASURED_ROWS = 40;

export const unmeasured = (count: number): RowWindow => ({ first: 0, end: Math.min(count, UNMEASURED_ROWS), before: 0, after: 0 });

// The tops of rows of these heights, and the list's height after them.
export function rowTops(heights: readonly number[]): number[] {
  const tops = new Array<number>(heights.length + 1);
  tops[0] = 0;
  for (let i = 0; i < heights.length; i += 1) tops[i + 1] = tops[i] + heights[i];
  return tops;
}

// How many rows start above the height y, or (inclusive) at or above it.
function rowsAbove(tops: readonly number[], count: number, y: number, inclusive: boolean): number {
  let lo = 0;
  let hi = count; // rows lo..hi-1 are still in question
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (tops[mid] < y || (inclusive && tops[mid] === y)) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// The rows to draw for a view, each row where its own room puts it.
export function rowWindow({ tops, count, viewTop, viewHeight }: RowView, overscan = OVERSCAN): RowWindow {
  if (tops.length !== count + 1 || !(viewHeight >= 0) || !Number.isFinite(viewTop)) return unmeasured(count);
  const clamp = (i: number) => Math.min(Math.max(i, 0), count);
  // A list wholly below the view, or above it, still draws the rows next to
  // the view: Tab from the controls before or after it reaches them.
  const end = clamp(rowsAbove(tops, count, viewTop + viewHeight, false) + overscan);
  // The row holding the view's top edge, and the overscan above it.
  const first = Math.min(clamp(rowsAbove(tops, count, viewTop, true) - 1 - overscan), end);
  return { first, end, before: tops[first], after: tops[count] - tops[end] };
}

// What a row never drawn counts as: the mean of the heights measured (0: none yet).
export function meanHeight(heights: Iterable<number>): number {
  let sum = 0;
  let n = 0;
  for (const h of heights) {
    sum += h;
    n += 1;
  }
  return n === 0 ? 0 : sum / n;
}
