// A long Stack Builder session on the real window: 2,000 thickness edits,
// each a prediction and a redraw of the chart. The page's live JavaScript
// heap after a full collection must end where it started, within 15%, and
// the web process's resident memory, read once it has settled after a
// collection every 250 edits, must level off instead of growing with every
// edit. The heap is read through the web view's own inspector, which a
// window under WebDriver does not offer, so the application is started
// here directly and driven through the inspector alone.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { newDataHome, stopDirect, webkitProcessOf } from './harness.mjs';
import { liveHeap, startInspected } from './devtools.mjs';
import { reportTiming } from './page.mjs';
import { waitFor } from './webdriver.mjs';

const EDITS = Number(process.env.VORREL_MEMORY_EDITS || 2000);
const BLOCKS = 8;
const BLOCK = EDITS / BLOCKS;

const rssMb = (pid) => Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/)[1]) / 1024;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The resident MB once it has settled. After a collection the allocator
// hands freed pages back in the background, later on a busy machine, so a
// reading after a fixed wait may catch it halfway. Readings 250 ms apart
// until six in a row agree within 1 MB (or 60 s pass): the last of them,
// and how long settling took (null: it did not within the 60 s).
async function settledRssMb(pid) {
  const readings = [];
  const start = Date.now();
  for (;;) {
    await sleep(250);
    readings.push(rssMb(pid));
    const run = readings.slice(-6);
    const settled = run.length === 6 && Math.max(...run) - Math.min(...run) <= 1;
    if (settled || Date.now() - start > 60000) return { mb: readings.at(-1), ms: settled ? Date.now() - start : null };
  }
}

// count thickness edits of the first compression shim, each set the way
// React hears typing and each waiting for its own redrawn line.
const editLoop = (count, offset) => `(async () => {
  const thk = () => document.querySelector('main.content [data-side=compression] .stack-line input[aria-label*=" thk ("]');
  const line = () => document.querySelector('main.content .recharts-line-curve')?.getAttribute('d');
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
  const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
  for (let i = 0; i < ${count}; i++) {
    const before = line();
    const input = thk();
    // 0.010 to 0.029 in: every edit a new stack and a new line.
    setter.call(input, (0.01 + ((${offset} + i) % 20) * 0.001).toFixed(3));
    input.dispatchEvent(new Event('input', { bubbles: true }));
    const end = performance.now() + 60000;
    while (line() === before) {
      if (performance.now() > end) throw new Error('no redraw after edit ' + (${offset} + i));
      await frame();
    }
  }
  return true;
})()`;

describe('a long Stack Builder session', { timeout: 600000 }, () => {
  const data = newDataHome('memory');
  let app;
  let page;
  let webPid;

  before(async () => {
    ({ app, page } = await startInspected(data));
    await page.evaluate(`[...document.querySelectorAll('aside.sidebar nav button')].find((b) => b.textContent.trim() === 'Stack Builder').click()`);
    await waitFor('the first curve', () => page.evaluate(`!!document.querySelector('main.content .recharts-line-curve')`), 60000, 100);
    webPid = webkitProcessOf(app.pid, 'WebKitWebProces');
    assert.ok(webPid, 'no web process found');
  });
  after(async () => {
    page?.close();
    await stopDirect(app);
  });

  it(`keeps the live heap and the resident memory level over ${EDITS} edits`, async () => {
    // A first block settles what any session has once: compiled code, caches.
    await page.evaluate(editLoop(BLOCK, 0));
    const start = await liveHeap(page);
    const settled = [await settledRssMb(webPid)];
    const raw = [];
    let editMs = 0;
    for (let done = 0; done < EDITS; done += BLOCK) {
      const t0 = Date.now();
      await page.evaluate(editLoop(BLOCK, done));
      editMs += Date.now() - t0;
      raw.push(rssMb(webPid));
      await page.call('Heap.gc');
      settled.push(await settledRssMb(webPid));
    }
    const rss = settled.map((s) => s.mb);
    const end = await liveHeap(page);
    const grown = Object.entries(end.counts)
      .map(([name, n]) => [name, n - (start.counts[name] ?? 0)])
      .filter(([, d]) => d > 100)
      .sort((a, b) => b[1] - a[1]);
    const summary = {
      edits: EDITS,
      ms_per_edit: +(editMs / EDITS).toFixed(1),
      heap_start_mb: +(start.bytes / 2 ** 20).toFixed(2),
      heap_end_mb: +(end.bytes / 2 ** 20).toFixed(2),
      objects_start: start.objects,
      objects_end: end.objects,
      grown_classes: Object.fromEntries(grown.slice(0, 12)),
      rss_mb_after_gc: rss.map((r) => Math.round(r)),
      rss_mb_before_gc: raw.map((r) => Math.round(r)),
      rss_settle_ms: settled.map((s) => s.ms),
    };
    reportTiming('memory-stack-builder', summary);
    assert.ok(end.bytes <= start.bytes * 1.15, `live heap ${summary.heap_start_mb} -> ${summary.heap_end_mb} MB`);
    // Level, not a line: the second 1,000 edits add at most 24 MB (the line
    // measured from outside added about 190 MB per 1,000 edits).
    const half = rss.length >> 1;
    assert.ok(rss[rss.length - 1] - rss[half] <= 24, `resident MB after each block: ${summary.rss_mb_after_gc.join(' ')}`);
  });
});
