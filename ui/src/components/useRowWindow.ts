import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { rowTops, rowWindow, sameWindow, typicalHeight, type RowWindow } from './rowWindow';

// The nearest ancestor that scrolls up and down (the page's content area),
// else the document's own scroller.
function scrollerOf(el: Element): Element {
  for (let p = el.parentElement; p; p = p.parentElement) {
    const { overflowY } = getComputedStyle(p);
    if (overflowY === 'auto' || overflowY === 'scroll') return p;
  }
  return el.ownerDocument.scrollingElement ?? el.ownerDocument.documentElement;
}

// The first drawn row that reaches into the view, where it stood, and what
// it stood in: the list's keys and the scroller's offset at the time.
interface Anchor {
  key: string;
  top: number;
  keys: readonly string[];
  scrollTop: number;
}

// The rows of a table body to draw, one per key (in the list's order), from
// where the body lies in its scroller and how tall its rows are (rows of
// class "spacer" keep the room of the others). Looked at after every render,
// and at once on each scroll and resize, so rows come into view drawn.
export function useRowWindow(keys: readonly string[]) {
  const body = useRef<HTMLTableSectionElement>(null);
  // Found once: the walk up reads each ancestor's style, and scrolling measures often.
  const scroller = useRef<Element | null>(null);
  // Each row drawn so far, by key: its height; and a typical row's (0: none yet).
  const heights = useRef(new Map<string, number>());
  const typical = useRef(0);
  // Counts the heights taken; the tops below were worked out for one count and one list.
  const heightsChanged = useRef(0);
  const tops = useRef<{ keys: readonly string[] | null; version: number; list: number[] }>({ keys: null, version: 0, list: [] });
  const anchor = useRef<Anchor | null>(null);
  const latest = useRef(keys);
  latest.current = keys;
  const [win, setWin] = useState<RowWindow>(() =>
    rowWindow({ tops: [], count: keys.length, viewTop: NaN, viewHeight: 0 }),
  );
  const shown = useRef(win);
  shown.current = win;

  // afterRender: the rows were just drawn anew. A row drawn for the first
  // time may be taller or shorter than it was counted (a wrapped name), which
  // moves what lies below it: the scroller takes that back, so the rows in
  // view stay where they were. A scroll of the user's own is never undone.
  const measure = useCallback((afterRender: boolean) => {
    const tbody = body.current;
    if (!tbody) return;
    const view = (scroller.current ??= scrollerOf(tbody));
    const page = view === tbody.ownerDocument.scrollingElement;
    const viewStart = page ? 0 : view.getBoundingClientRect().top + view.clientTop;
    const viewHeight = page ? window.innerHeight : view.clientHeight;
    const all = latest.current;
    const { first, end } = shown.current;
    const rows = [...tbody.querySelectorAll(':scope > tr:not(.spacer)')];
    // The rows on screen are those of the window last drawn, unless the list
    // shows none of its own (its empty hint).
    const drawnKeys = rows.length === end - first ? all.slice(first, end) : [];

    const a = anchor.current;
    if (afterRender && a && a.keys === all && a.scrollTop === view.scrollTop) {
      const i = drawnKeys.indexOf(a.key);
      const moved = i < 0 ? 0 : rows[i].getBoundingClientRect().top - viewStart - a.top;
      if (Math.abs(moved) > 0.5) view.scrollTop += moved;
    }

    const boxes = drawnKeys.map((_key, i) => rows[i].getBoundingClientRect());
    drawnKeys.forEach((key, i) => {
      const h = boxes[i].height;
      const old = heights.current.get(key);
      // A fraction of a pixel is where the row happens to lie, not a new height.
      if (h > 0 && (old === undefined || Math.abs(h - old) > 0.5)) {
        heights.current.set(key, h);
        heightsChanged.current += 1;
      }
    });

    // Scrolling measures often: the tops are worked out again only for
    // another list or other heights.
    const known = tops.current;
    if (known.keys !== all || known.version !== heightsChanged.current) {
      if (known.version !== heightsChanged.current) {
        typical.current = typicalHeight(drawnKeys.map((k) => heights.current.get(k) ?? 0));
      }
      const list = typical.current > 0 ? rowTops(all.map((k) => heights.current.get(k) ?? typical.current)) : [];
      tops.current = { keys: all, version: heightsChanged.current, list };
    }
    const viewTop = viewStart - tbody.getBoundingClientRect().top;
    const next = rowWindow({ tops: tops.current.list, count: all.length, viewTop, viewHeight });
    setWin((w) => (sameWindow(w, next) ? w : next));

    const j = boxes.findIndex((b) => b.bottom > viewStart);
    anchor.current = j < 0 ? null : { key: drawnKeys[j], top: boxes[j].top - viewStart, keys: all, scrollTop: view.scrollTop };
  }, []);

  useLayoutEffect(() => measure(true));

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
      if (view.clientWidth !== width) {
        width = view.clientWidth;
        heights.current.clear();
        heightsChanged.current += 1;
      }
      onScroll();
    };
    target.addEventListener('scroll', onScroll, { passive: true });
    const resized = new ResizeObserver(onResize);
    resized.observe(view);
    return () => {
      target.removeEventListener('scroll', onScroll);
      resized.disconnect();
    };
  }, [measure]);

  return { body, win };
}
