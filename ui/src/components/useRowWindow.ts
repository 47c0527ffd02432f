import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { rowWindow, sameWindow, type RowWindow } from './rowWindow';

// The nearest ancestor that scrolls up and down (the page's content area),
// else the document's own scroller.
function scrollerOf(el: Element): Element {
  for (let p = el.parentElement; p; p = p.parentElement) {
    const { overflowY } = getComputedStyle(p);
    if (overflowY === 'auto' || overflowY === 'scroll') return p;
  }
  return el.ownerDocument.scrollingElement ?? el.ownerDocument.documentElement;
}

// The rows of a table body to draw, from where the body lies in its
// scroller and how tall its drawn rows are (rows of class "spacer" keep the
// room of the others). Looked at after every render, and at once on each
// scroll and resize, so rows come into view drawn.
export function useRowWindow(count: number) {
  const body = useRef<HTMLTableSectionElement>(null);
  // Found once: the walk up reads each ancestor's style, and scrolling measures often.
  const scroller = useRef<Element | null>(null);
  const rowHeight = useRef(0);
  const [win, setWin] = useState<RowWindow>(() => rowWindow({ count, rowHeight: 0, viewTop: NaN, viewHeight: 0 }));

  const measure = useCallback(() => {
    const tbody = body.current;
    if (!tbody) return;
    const rows = tbody.querySelectorAll(':scope > tr:not(.spacer)');
    if (rows.length > 0) {
      const height = (rows[rows.length - 1].getBoundingClientRect().bottom - rows[0].getBoundingClientRect().top) / rows.length;
      // Taken only when the layout changed: the spacers' own heights round
      // to the layout's fraction of a pixel, which would shift the next
      // measure by as much, and that one the spacers again.
      if (height > 0 && Math.abs(height - rowHeight.current) > 0.5) rowHeight.current = height;
    }
    const view = (scroller.current ??= scrollerOf(tbody));
    const page = view === tbody.ownerDocument.scrollingElement;
    const viewStart = page ? 0 : view.getBoundingClientRect().top + view.clientTop;
    const viewHeight = page ? window.innerHeight : view.clientHeight;
    const viewTop = viewStart - tbody.getBoundingClientRect().top;
    const next = rowWindow({ count, rowHeight: rowHeight.current, viewTop, viewHeight });
    setWin((w) => (sameWindow(w, next) ? w : next));
  }, [count]);

  useLayoutEffect(measure);

  useEffect(() => {
    const tbody = body.current;
    if (!tbody) return;
    const view = (scroller.current ??= scrollerOf(tbody));
    const target = view === tbody.ownerDocument.scrollingElement ? window : view;
    // Drawn before the frame that shows the scrolled list.
    const onScroll = () => flushSync(measure);
    target.addEventListener('scroll', onScroll, { passive: true });
    const resized = new ResizeObserver(onScroll);
    resized.observe(view);
    return () => {
      target.removeEventListener('scroll', onScroll);
      resized.disconnect();
    };
  }, [measure]);

  return { body, win };
}
