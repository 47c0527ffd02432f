import { describe, expect, it } from 'vitest';
import { nextPlacement, rowParts, type Placement, type RowPart } from './rowPlacement';
import { meanHeight, rowTops, type RowWindow } from './rowWindow';

const VIEW = 600;
const NOTCH = 93; // a wheel notch of the web view, in pixels

// 5,000 rows of 40 px where every seventh name wraps (61 px).
const wrapped = (n = 5000) => Array.from({ length: n }, (_h, i) => (i % 7 === 3 ? 61 : 40));

// A list looked at as the page does: the rows drawn are measured (and keep
// their heights), those never drawn count at the mean; after each look the
// rows drawn anew are measured and looked at again until nothing changes.
function list(heights: number[], keys = heights.map((_h, i) => `r${i}`)) {
  let own = heights;
  let names = keys;
  const known = new Map<string, number>();
  let placement: Placement | null = null;
  let pin: readonly [number, number] | null = null;
  const drawnRows = () => (placement?.parts ?? []).flatMap((p) => ('rows' in p ? range(p.rows[0], p.rows[1]) : []));
  const rowsNow = () => {
    const mean = meanHeight(known.values());
    return {
      keys: names,
      rowOf: new Map(names.map((k, i) => [k, i])),
      tops: mean > 0 ? rowTops(names.map((k) => known.get(k) ?? mean)) : [],
      viewHeight: VIEW,
    };
  };
  const look = (viewTop: number, resized = false, settle = false) => {
    let moved = 0;
    for (let i = 0; i < 20; i += 1) {
      for (const r of drawnRows()) known.set(names[r], own[r]);
      const last = placement;
      const first = i === 0;
      const next = nextPlacement(placement, { rows: rowsNow(), viewTop, resized: resized && first, pin, settle: settle && first });
      if (settle && first) viewTop += next.scroll;
      placement = next.placement;
      if (i === 0) moved = next.scroll;
      if (last && i > 0 && JSON.stringify(last.parts) === JSON.stringify(placement.parts)) break;
    }
    return moved;
  };
  // The list as the page lays it out: spacers as drawn, rows at their own heights.
  const laidOut = () => {
    const tops = new Map<string, number>();
    let y = 0;
    for (const part of placement!.parts) {
      if ('spacer' in part) y += part.spacer;
      else for (let r = part.rows[0]; r < part.rows[1]; r += 1) (tops.set(names[r], y), (y += own[r]));
    }
    return { tops, height: y };
  };
  // The row at the view's top edge, and how far its top lies above that edge.
  const atTop = (viewTop: number) => {
    const { tops } = laidOut();
    for (const [key, top] of tops) if (top + own[names.indexOf(key)] > viewTop) return { key, into: viewTop - top };
    return null;
  };
  // Whether drawn rows cover the whole view, with no spacer showing in it.
  const covered = (viewTop: number) => {
    const { tops } = laidOut();
    const spans = [...tops].map(([key, top]) => [top, top + own[names.indexOf(key)]]).sort((a, b) => a[0] - b[0]);
    let reach = Math.max(viewTop, 0);
    for (const [top, bottom] of spans) if (top <= reach + 0.5 && bottom > reach) reach = bottom;
    return reach >= Math.min(viewTop + VIEW, laidOut().height) - 0.5;
  };
  return {
    look,
    laidOut,
    atTop,
    covered,
    placement: () => placement!,
    focus: (p: readonly [number, number] | null) => (pin = p),
    // Other heights (another width) or another list.
    become: (heights2: number[], keys2 = names) => {
      own = heights2;
      names = keys2;
      if (keys2 === keys) known.clear();
    },
  };
}

const range = (a: number, b: number) => Array.from({ length: b - a }, (_v, i) => a + i);

describe('nextPlacement', () => {
  it('takes up rows of other heights than counted in the spacers: the list keeps its height, the view always shows rows', () => {
    const l = list(wrapped());
    l.look(0);
    const height = l.laidOut().height;
    for (const top of [100000, 100000 + NOTCH, 180000, 40000, 250, 0, height - VIEW, height - VIEW - 3 * NOTCH]) {
      l.look(top);
      expect(l.laidOut().height).toBeCloseTo(height, 6);
      expect(l.covered(top)).toBe(true);
    }
  });

  it.each([
    ['from the middle of 5,000 rows', wrapped(), 100000],
    ['from the top of 100 rows, reaching their end', wrapped(100), 0],
  ])('%s: as many notches up after as many down come back to the same row at the same place', (_label, heights, start) => {
    const l = list(heights);
    l.look(0);
    l.look(start);
    const before = l.atTop(start);
    let top = start;
    const end = l.laidOut().height - VIEW;
    const path = [];
    for (let i = 0; i < 50; i += 1) path.push((top = Math.min(top + NOTCH, end)));
    for (const t of path) l.look(t);
    for (const t of [...path].reverse().slice(1)) l.look(t);
    l.look(start);
    expect(l.atTop(start)).toEqual(before);
  });

  it('moves the rows in view by no more than a pixel or two a notch, even over rows never drawn', () => {
    const l = list(wrapped());
    l.look(0);
    let top = 60000; // a jump: the rows above and below were never drawn
    l.look(top);
    for (const step of [...Array(30).fill(NOTCH), ...Array(60).fill(-NOTCH)]) {
      const { key, into } = l.atTop(top)!;
      const was = top - into;
      top += step;
      l.look(top);
      expect(Math.abs(l.laidOut().tops.get(key)! - was)).toBeLessThanOrEqual(2);
    }
  });

  it.each<[string, (height: number) => number]>([
    ['End: the last row ends the list at the end of the view', (h) => h - VIEW],
    ['the panel below the list in view too', (h) => h - VIEW + 30],
  ])('%s', (_label, where) => {
    const l = list(wrapped());
    l.look(0);
    const height = l.laidOut().height;
    l.look(70000);
    l.look(where(height));
    const { tops, height: now } = l.laidOut();
    expect(now).toBeCloseTo(height, 6);
    expect(tops.get('r4999')! + 40).toBeCloseTo(height, 6);
    // Home: the first row at the top.
    l.look(0);
    expect(l.laidOut().tops.get('r0')).toBe(0);
  });

  it('wheeled up to the top after a jump, meets the first row at the top', () => {
    const l = list(wrapped());
    l.look(0);
    let top = 8000;
    l.look(top);
    while (top > 0) l.look((top = Math.max(0, top - NOTCH)));
    expect(l.laidOut().tops.get('r0')).toBe(0);
    expect(l.covered(0)).toBe(true);
  });

  it('a thumb dragged to the bottom in jumps shows the last row', () => {
    const l = list(wrapped());
    l.look(0);
    const height = l.laidOut().height;
    for (let f = 0.05; f < 1; f += 0.05) l.look(f * (height - VIEW));
    l.look(height - VIEW);
    const { tops, height: now } = l.laidOut();
    expect(tops.get('r4999')! + 40).toBeCloseTo(now, 6);
    expect(now).toBeCloseTo(height, 6);
  });

  it('settles, nothing moving on screen, into the rows’ own room: scrolls from there slide no row', () => {
    const l = list(wrapped());
    l.look(0);
    const height = l.laidOut().height;
    l.look(120000); // a jump: the list as drawn and the rows' own room part here
    const { key, into } = l.atTop(120000)!;
    const scroll = l.look(120000, false, true);
    expect(scroll).not.toBe(0);
    let top = 120000 + scroll;
    expect(l.atTop(top)).toEqual({ key, into });
    expect(l.laidOut().height).not.toBeCloseTo(height, 0);
    for (const step of [61, 40, 40, 61, -40, -61, -120, 200]) {
      const at = l.atTop(top)!;
      const was = top - at.into;
      top += step;
      l.look(top);
      expect(Math.abs(l.laidOut().tops.get(at.key)! - was)).toBeLessThanOrEqual(1);
    }
  });

  it('keeps the row at the top of the view there after a resize wraps other names, and says how far the view must move near the top', () => {
    const l = list(wrapped());
    l.look(0);
    l.look(50000);
    const before = l.atTop(50000)!;
    // Wider: no name wraps any longer.
    l.become(Array(5000).fill(40));
    expect(l.look(50000, true)).toBe(0);
    expect(l.atTop(50000)).toEqual(before);

    const m = list(wrapped());
    m.look(0);
    m.look(300);
    const near = m.atTop(300)!;
    // Narrower: every name wraps, and the rows above need more room than the view leaves them.
    m.become(Array(5000).fill(61));
    const moved = m.look(300, true);
    expect(moved).toBeGreaterThan(0);
    expect(m.laidOut().tops.get(near.key)! - moved).toBeCloseTo(300 - near.into, 0);
  });

  it('keeps the rows in view where they were as a row is added at the top of the list', () => {
    const l = list(wrapped());
    l.look(0);
    l.look(50000);
    const before = l.atTop(50000)!;
    const keys = ['new', ...wrapped().map((_h, i) => `r${i}`)];
    l.become([40, ...wrapped()], keys);
    l.look(50000);
    expect(l.atTop(50000)).toEqual(before);
  });

  it('keeps the focused row and its neighbours drawn far from the view, where the view would show them', () => {
    const l = list(wrapped());
    l.look(0);
    l.look(2000);
    l.focus([59, 62]);
    l.look(90000);
    const p = l.placement();
    expect(p.parts.filter((part) => 'rows' in part).map((part) => ('rows' in part ? part.rows : null))[0]).toEqual([59, 62]);
    // Brought into view (Tab scrolls it in), the row stays where it was drawn.
    const at = l.laidOut().tops.get('r60')!;
    l.look(at - 100);
    expect(Math.abs(l.laidOut().tops.get('r60')! - at)).toBeLessThanOrEqual(1);
  });
});

describe('rowParts', () => {
  const tops = rowTops(Array(100).fill(40));
  const win: RowWindow = { first: 40, end: 60, before: 1600, after: 1600 };
  it.each<[string, readonly [number, number] | null, RowPart[]]>([
    ['nothing kept', null, [{ spacer: 1600 }, { rows: [40, 60] }, { spacer: 1600 }]],
    ['kept rows in the window', [45, 48], [{ spacer: 1600 }, { rows: [40, 60] }, { spacer: 1600 }]],
    ['kept rows touching it: one run', [38, 41], [{ spacer: 1520 }, { rows: [38, 60] }, { spacer: 1600 }]],
    ['kept rows above it', [9, 12], [{ spacer: 360 }, { rows: [9, 12] }, { spacer: 1120 }, { rows: [40, 60] }, { spacer: 1600 }]],
    ['kept rows below it', [89, 92], [{ spacer: 1600 }, { rows: [40, 60] }, { spacer: 1160 }, { rows: [89, 92] }, { spacer: 320 }]],
    ['kept rows first of all', [0, 2], [{ rows: [0, 2] }, { spacer: 1520 }, { rows: [40, 60] }, { spacer: 1600 }]],
  ])('%s', (_label, pin, parts) => {
    expect(rowParts(win, tops, pin)).toEqual(parts);
  });

  it('fits kept rows into the spacer that has less room than their own distance', () => {
    const squeezed = rowParts({ ...win, before: 500 }, tops, [9, 12], () => 450);
    expect(squeezed).toEqual([{ spacer: 380 }, { rows: [9, 12] }, { rows: [40, 60] }, { spacer: 1600 }]);
  });
});
