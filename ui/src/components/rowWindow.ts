// Which rows of a long list to draw: those in view and a few beyond each
// edge, with the room of the rest kept by a spacer above and one below, so
// that the list scrolls as if every row were there. Every row is as tall as
// the next (one line each).

export interface RowView {
  // Rows in the list.
  count: number;
  // One row's height in pixels; 0 while no row has been measured.
  rowHeight: number;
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
// Drawn before anything is measured: enough to fill a tall window, and to measure a row by.
export const UNMEASURED_ROWS = 40;

export function rowWindow({ count, rowHeight, viewTop, viewHeight }: RowView, overscan = OVERSCAN): RowWindow {
  if (!(rowHeight > 0) || !(viewHeight >= 0) || !Number.isFinite(viewTop)) {
    const end = Math.min(count, UNMEASURED_ROWS);
    return { first: 0, end, before: 0, after: 0 };
  }
  const clamp = (i: number) => Math.min(Math.max(i, 0), count);
  // A list wholly below the view, or above it, still draws the rows next to
  // the view: Tab from the controls before or after it reaches them.
  const end = clamp(Math.max(Math.ceil((viewTop + viewHeight) / rowHeight), 0) + overscan);
  const first = Math.min(clamp(Math.min(Math.floor(viewTop / rowHeight), count) - overscan), end);
  return { first, end, before: first * rowHeight, after: (count - end) * rowHeight };
}

export const sameWindow = (a: RowWindow, b: RowWindow): boolean =>
  a.first === b.first && a.end === b.end && a.before === b.before && a.after === b.after;
