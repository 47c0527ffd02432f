// The web view does no scroll anchoring of its own: a message that appears
// or goes above the control the user has just pressed or typed in moves that
// control away from the pointer, and can put another under it. One rule for
// every screen: when a message comes, changes or goes, the control last used
// is scrolled back to where it was on screen, and a message of its own panel
// that falls outside the window is brought into view beside it.

// Marks an element as a message for that rule: spread it onto the element.
export const MESSAGE = { 'data-message': '' } as const;
const MESSAGE_SELECTOR = '[data-message]';
// What the user uses; a press elsewhere (a picture, blank space) anchors the element pressed.
const CONTROL_SELECTOR = 'button, input, select, textarea, label, a';

export interface Scroller {
  // How far it is scrolled now, and how far it can be.
  top: number;
  max: number;
}

// How far each scroller, the nearest first, is to be scrolled to take up
// `shift` pixels of movement: each takes what its range allows and leaves
// the rest to the next.
export function scrollTargets(shift: number, scrollers: readonly Scroller[]): number[] {
  let left = shift;
  return scrollers.map(({ top, max }) => {
    const to = Math.min(Math.max(top + left, 0), Math.max(max, 0));
    left -= to - top;
    return to;
  });
}

// The scrollable ancestors of an element, the nearest first, ending with the document's own.
function scrollersOf(el: Element): Element[] {
  const found: Element[] = [];
  for (let p = el.parentElement; p; p = p.parentElement) {
    const { overflowY } = getComputedStyle(p);
    if ((overflowY === 'auto' || overflowY === 'scroll') && p.scrollHeight > p.clientHeight) found.push(p);
  }
  const page = el.ownerDocument.scrollingElement;
  if (page && !found.includes(page)) found.push(page);
  return found;
}

const isMessage = (node: Node): node is Element =>
  node instanceof Element && (node.matches(MESSAGE_SELECTOR) || node.querySelector(MESSAGE_SELECTOR) !== null);

// The messages a batch of changes touched: shown, changed or taken away.
// Those still in the page are answered apart from whether any went.
function touchedMessages(records: readonly MutationRecord[]): { shown: Element[]; any: boolean } {
  const shown = new Set<Element>();
  let any = false;
  for (const r of records) {
    const inside = (r.target instanceof Element ? r.target : r.target.parentElement)?.closest(MESSAGE_SELECTOR);
    if (inside) {
      shown.add(inside);
      any = true;
    }
    for (const node of r.addedNodes) {
      if (!isMessage(node)) continue;
      any = true;
      (node.matches(MESSAGE_SELECTOR) ? [node] : [...node.querySelectorAll(MESSAGE_SELECTOR)]).forEach((m) => shown.add(m));
    }
    if (!any) any = [...r.removedNodes].some(isMessage);
  }
  return { shown: [...shown].filter((m) => m.isConnected), any };
}

// Installs the rule on a page; answers its removal.
export function keepInPlace(doc: Document = document): () => void {
  const win = doc.defaultView;
  if (!win) return () => {};
  let anchor: Element | null = null;
  // Where the anchor was on screen when last seen, and whether it was in the window then.
  let seenTop = 0;
  let seenInWindow = false;

  const look = () => {
    if (anchor && !anchor.isConnected) anchor = null;
    if (!anchor) return;
    const r = anchor.getBoundingClientRect();
    seenTop = r.top;
    seenInWindow = r.bottom > 0 && r.top < win.innerHeight;
  };
  const use = (e: Event) => {
    const target = e.target instanceof Element ? e.target : null;
    // A press passed on to a control that is not shown (a file chooser's input) leaves the anchor where it was.
    if (!target || target.getClientRects().length === 0) return;
    anchor = target.closest(CONTROL_SELECTOR) ?? target;
    look();
  };

  const observer = new win.MutationObserver((records) => {
    if (anchor && !anchor.isConnected) anchor = null;
    if (!anchor) return;
    const { shown, any } = touchedMessages(records);
    // Other changes move the anchor too (a panel drawn, a list refreshed):
    // only a message's is taken back, and only for a control the user could see.
    if (!any || !seenInWindow) return look();
    const shift = anchor.getBoundingClientRect().top - seenTop;
    if (Math.abs(shift) >= 0.5) {
      const scrollers = scrollersOf(anchor);
      const targets = scrollTargets(
        shift,
        scrollers.map((s) => ({ top: s.scrollTop, max: s.scrollHeight - s.clientHeight })),
      );
      scrollers.forEach((s, i) => (s.scrollTop = targets[i]));
    }
    const panel = anchor.closest('.panel');
    const own = shown.filter((m) => panel?.contains(m));
    if (own.length > 0) {
      // Beside the control the message is about, whole, and the control whole with it.
      for (const m of own) m.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      anchor.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    }
    look();
  });
  observer.observe(doc.body, { childList: true, subtree: true, characterData: true });

  // A press (pointer or keyboard) and typing or choosing (a select's input
  // event) say which control the user is at; a scroll of any element is the
  // user's own, so it moves the anchor on purpose.
  const options = { capture: true, passive: true };
  const listeners = [
    ['click', use],
    ['input', use],
    ['scroll', look],
  ] as const;
  for (const [type, listener] of listeners) doc.addEventListener(type, listener, options);
  return () => {
    observer.disconnect();
    for (const [type, listener] of listeners) doc.removeEventListener(type, listener, options);
  };
}
