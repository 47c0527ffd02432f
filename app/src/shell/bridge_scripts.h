#pragma once
// The page side of the command bridge. The message handler lives in an
// isolated script world, so frames and scripts other than the two below
// never see it; the page's own world gets only an invoke function that
// relays through DOM events on the document, which carry strings only.
namespace vorrel::shell {

inline constexpr char kBridgeWorld[] = "vorrel-bridge";
inline constexpr char kInvokeEvent[] = "vorrel:invoke";
inline constexpr char kReplyEvent[] = "vorrel:reply";

// In the page's world, top frame only: the invoke operation on window.
inline constexpr char kPageBridgeScript[] = R"JS((() => {
  if (window.__VORREL__) return;
  const pending = new Map();
  let seq = 0;
  document.addEventListener('vorrel:reply', (event) => {
    const m = JSON.parse(event.detail);
    const call = pending.get(m.id);
    if (!call) return;
    pending.delete(m.id);
    if ('ok' in m.r) call.resolve(m.r.ok); else call.reject(m.r.err);
  });
  function invoke(name, args = {}, options) {
    return new Promise((resolve, reject) => {
      const id = ++seq;
      pending.set(id, { resolve, reject });
      let detail;
      try {
        detail = JSON.stringify({ id, name: String(name), args: args === undefined ? {} : args });
      } catch (e) {
        pending.delete(id);
        reject(String(e && e.message || e));
        return;
      }
      document.dispatchEvent(new CustomEvent('vorrel:invoke', { detail }));
    });
  }
  Object.defineProperty(window, '__VORREL__', {
    value: Object.freeze({ invoke }), writable: false, configurable: false,
  });
})();)JS";

// In the isolated world, top frame of the application's own scheme only:
// hands each call to the native side and the answer back to the page.
inline constexpr char kRelayScript[] = R"JS((() => {
  if (location.protocol !== 'vorrel:' || window.top !== window) return;
  const handler = window.webkit.messageHandlers.invoke;
  const answer = (id, envelope) => document.dispatchEvent(new CustomEvent('vorrel:reply', {
    detail: '{"id":' + id + ',"r":' + envelope + '}',
  }));
  document.addEventListener('vorrel:invoke', (event) => {
    let m;
    try { m = JSON.parse(event.detail); } catch (e) { return; }
    if (typeof m !== 'object' || m === null || typeof m.id !== 'number') return;
    handler.postMessage({ name: String(m.name), args: JSON.stringify(m.args) }).then(
      (envelope) => answer(m.id, envelope),
      (e) => answer(m.id, JSON.stringify({ err: String(e && e.message || e) })));
  });
})();)JS";

}  // namespace vorrel::shell
