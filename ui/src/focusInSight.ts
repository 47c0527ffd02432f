// The web view brings a control that Tab focuses into view only when it
// lies wholly out of sight: one partly hidden (an entry half under the
// window's bottom edge, a drop-down past a scrolling panel's edge) stays so.
// One rule for the page: a control reached by Tab, either way, is scrolled
// whole into view in each scroller that holds it, by the least movement.
// Focus from a press is left alone: what the user pressed stays under the pointer.
export function keepFocusInSight(doc: Document = document): () => void {
  let tabbing = false;
  const onKeyDown = (e: KeyboardEvent) => {
    tabbing = e.key === 'Tab';
  };
  const onOther = () => {
    tabbing = false;
  };
  const onFocusIn = (e: FocusEvent) => {
    if (!tabbing || !(e.target instanceof Element)) return;
    e.target.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  };
  const listeners = [
    ['keydown', onKeyDown],
    ['keyup', onOther],
    ['pointerdown', onOther],
    ['focusin', onFocusIn],
  ] as const;
  const options = { capture: true, passive: true };
  for (const [type, listener] of listeners) doc.addEventListener(type, listener as EventListener, options);
  return () => {
    for (const [type, listener] of listeners) doc.removeEventListener(type, listener as EventListener, options);
  };
}
