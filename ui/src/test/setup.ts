import { configure } from '@testing-library/react';

// findBy* and waitFor give up after this long. The wait only guards against
// a hang: what is waited for (the chart library fetched on first use, a
// screen's first answers) can take seconds on a busy machine. Kept below the
// test timeout, so a hang is reported with the query and the page.
configure({ asyncUtilTimeout: 10_000 });

// jsdom has no ResizeObserver; the chart's container needs one to exist. It
// never reports: tests that look inside the chart give it a size themselves.
if (!('ResizeObserver' in globalThis)) {
  globalThis.ResizeObserver = class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
}
