import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { nextPlacement, rowParts, type Placement, type RowPart } from './rowPlacement';
import { meanHeight, rowTops, unmeasured } from './rowWindow';

// The nearest ancestor that scrolls up and down (the page's content area),
// else the document's own scroller.
export function scrollerOf(el: Element): Element {
  for (let p = el.parentElement; p; p = p.parentElement) {
    const { overflowY } = getComputedStyle(p);
    if (overflowY === 'auto' || overflowY === 'scroll') return p;
  }
  return el.ownerDocument.scrollingElement ?? el.ownerDocument.documentElement;
}

// A fraction of a pixel is where the row happens to lie, not a new height.
const SAME_HEIGHT_PX = 0.5;
// Spacers closer than this are the same: the layout draws them to a unit of its own.
const SAME_PX = 0.01;
// Parts that draw the same rows in the same room.
const sameParts = (a: readonly RowPart[], b: readonly RowPart[]): boolean =>
  a.length === b.length &&
  a.every((p, i) => {
    const q = b[i];
    if ('spacer' in p) return 'spacer' in q && Math.abs(p.spacer - q.spacer) < SAME_PX;
    return 'rows' in q && p.rows[0] === q.rows[0] && p.rows[1] === q.rows[1];
  });

// The element's row in a list body: its key, or null.
const keyOf = (el: EventTarget | null): string | null =>
  el instanceof Element ? (el.closest<HTMLElement>('[data-key]')?.dataset.key ?? null) : null;

// The parts of a table body to draw for a list of keys (in the list's
// order), from where the body lies in its scroller and how tall its rows
// are. Each drawn row (a `tr`, or several that make up one row) carries its
// key in `data-key`; spacers carry none. Looked at after every render, and
// at once on each scroll and resize, so rows come into view drawn.
export function useRowWindow(keys: readonly string[]) {
  const body = useRef<HTMLTableSectionElement>(null);
  // Found once: the walk up reads each ancestor's style, and scrolling measures often.
  const scroller = useRef<Element | null>(null);
  // Each row drawn so far, by key: its height.
  const heights = useRef(new Map<string, number>());
  // Counts the heights taken; the tops were worked out for one count and one list.
  const heightsChanged = useRef(0);
  const tops = useRef<{ keys: readonly string[] | null; version: number; list: number[] }>({ keys: null, version: -1, list: [] });
  const placement = useRef<Placement | null>(null);
  const latest = useRef(keys);
  latest.current = keys;
  const rowOf = useMemo(() => new Map(keys.map((k, i) => [k, i])), [keys]);
  const rowOfLatest = useRef(rowOf);
  rowOfLatest.current = rowOf;
  const [parts, setParts] = useState<readonly RowPart[]>(() => rowParts(unmeasured(keys.length), [], null));
  const shown = useRef(parts);
  shown.current = parts;
  // The row holding the keyboard's focus, which stays drawn with its neighbours.
  const focused = useRef<string | null>(null);

  const measure = useCallback((resized: boolean, settle = false) => {
    const tbody = body.current;
    if (!tbody) return 0;
    const view = (scroller.current ??= scrollerOf(tbody));
    const page = view === tbody.ownerDocument.scrollingElement;
    const viewStart = page ? 0 : view.getBoundingClientRect().top + view.clientTop;
    const viewHeight = page ? window.innerHeight : view.clientHeight;
    const all = latest.current;

    const drawn = new Map<string, number>();
    for (const tr of tbody.querySelectorAll<HTMLElement>(':scope > tr[data-key]')) {
      const key = tr.dataset.key!;
      drawn.set(key, (drawn.get(key) ?? 0) + tr.getBoundingClientRect().height);
    }
    for (const [key, h] of drawn) {
      const old = heights.current.get(key);
      if (h > 0 && (old === undefined || Math.abs(h - old) > SAME_HEIGHT_PX)) {
        heights.current.set(key, h);
        heightsChanged.current += 1;
      }
    }

    // Scrolling measures often: the tops are worked out again only for
    // another list or other heights.
    const known = tops.current;
    if (known.keys !== all || known.version !== heightsChanged.current) {
      const mean = meanHeight(heights.current.values());
      const list = mean > 0 ? rowTops(all.map((k) => heights.current.get(k) ?? mean)) : [];
      tops.current = { keys: all, version: heightsChanged.current, list };
    }
    const viewTop = viewStart - tbody.getBoundingClientRect().top;
    const at = focused.current === null ? undefined : rowOfLatest.current.get(focused.current);
    const pin = at === undefined ? null : ([Math.max(0, at - 1), Math.min(all.length, at + 2)] as const);
    const rows = { keys: all, rowOf: rowOfLatest.current, tops: tops.current.list, viewHeight };
    const { placement: next, scroll } = nextPlacement(placement.current, { rows, viewTop, resized, pin, settle });
    // The same parts as drawn keep the drawn ones: nothing to draw again.
    if (sameParts(shown.current, next.parts)) next.parts = shown.current;
    placement.current = next;
    if (next.parts !== shown.current) {
      shown.current = next.parts;
      setParts(next.parts);
    }
    return scroll;
  }, []);

  useLayoutEffect(() => {
    measure(false);
  });

  useEffect(() => {
    const tbody = body.current;
    if (!tbody) return;
    const view = (scroller.current ??= scrollerOf(tbody));
    const target = view === tbody.ownerDocument.scrollingElement ? window : view;
    // Drawn before the frame that shows the scrolled list.
    const onScroll = () => flushSync(() => measure(false));
    // Another width wraps other names: the heights measured before no longer hold.
    let width = view.clientWidth;
    const onResize = () => {
      const resized = view.clientWidth !== width;
      if (resized) {
        width = view.clientWidth;
        heights.current.clear();
        heightsChanged.current += 1;
      }
      // Never while it scrolls: after a resize only, the view's own scroll
      // takes up what the spacers could not, so that its top row stays there.
      scrollBy(flushSync(() => measure(resized)) ?? 0);
    };
    const scrollBy = (px: number) => {
      if (Math.abs(px) >= 0.5) view.scrollTop += px;
    };
    // The focus coming to a row (Tab, a press) is no scroll: the list takes
    // its rows' own room again there, nothing moving on screen, so that the
    // scroll that brings the focused control into view next slides no row.
    // Heard before that scroll (the window's capture comes first).
    const onFocusIn = (e: FocusEvent) => {
      if (!(e.target instanceof Node && tbody.contains(e.target))) return;
      focused.current = keyOf(e.target);
      scrollBy(flushSync(() => measure(false, true)) ?? 0);
    };
    const onFocusOut = (e: FocusEvent) => {
      if (e.relatedTarget instanceof Node && tbody.contains(e.relatedTarget)) return;
      focused.current = null;
      flushSync(() => measure(false));
    };
    target.addEventListener('scroll', onScroll, { passive: true });
    window.addEventListener('focusin', onFocusIn, true);
    tbody.addEventListener('focusout', onFocusOut);
    const resizes = new ResizeObserver(onResize);
    resizes.observe(view);
    return () => {
      target.removeEventListener('scroll', onScroll);
      window.removeEventListener('focusin', onFocusIn, true);
      tbody.removeEventListener('focusout', onFocusOut);
      resizes.disconnect();
    };
  }, [measure]);

  return { body, parts };
}
