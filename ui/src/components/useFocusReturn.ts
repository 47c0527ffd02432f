import { useCallback, useEffect, useRef } from 'react';

// Whether nothing the user could use holds the focus: the page itself has
// it, or the element that had it was disabled or taken away. The web view
// then starts the next Tab from the page's top.
export function focusLost(doc: Document): boolean {
  const el = doc.activeElement;
  return !el || el === doc.body || !el.isConnected || (el as HTMLButtonElement).disabled === true;
}

// Gives the focus back after a press that took it away: the button pressed
// is disabled while its command runs, or goes with its panel. Called with
// where the focus is to go (the button, or the result it brought); after
// each render of the calling component that element takes it as soon as it
// is there and enabled, unless the user has put the focus elsewhere meanwhile.
export function useFocusReturn(): (to: () => HTMLElement | null) => void {
  const pending = useRef<(() => HTMLElement | null) | null>(null);
  useEffect(() => {
    const el = pending.current?.();
    if (!el || (el as HTMLButtonElement).disabled) return;
    pending.current = null;
    // Without a scroll: nothing moves under the pointer, and the next Tab
    // brings the focus into sight (keepFocusInSight).
    if (focusLost(el.ownerDocument) || el.ownerDocument.activeElement === el) el.focus({ preventScroll: true });
  });
  return useCallback((to) => {
    pending.current = to;
  }, []);
}
