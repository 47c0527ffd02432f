// jsdom has no ResizeObserver; the chart's container needs one to exist. It
// never reports: tests that look inside the chart give it a size themselves.
if (!('ResizeObserver' in globalThis)) {
  globalThis.ResizeObserver = class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
}
