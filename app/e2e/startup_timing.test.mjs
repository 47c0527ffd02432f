// Start-up as a user sees it, over a few starts on a seeded database
// watched from outside by xwatch (startup/xwatch.c): the window's first
// painted frame comes before the ready screen, with no frame lighter than
// the page's background before it (their times are `make bench`'s, and
// startup/measure.sh compares several builds over many starts on a quiet
// machine); and the page's first script, which leaves the chart library
// out, to be fetched once the first frame is painted. The app runs as a
// user starts it, its page reached through the web view's inspector, which
// tells the scripts the page has parsed.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { startInspected } from './devtools.mjs';
import { newDataHome, stopDirect } from './harness.mjs';
import { timedStarts } from './startup/starts.mjs';
import { waitFor } from './webdriver.mjs';

describe('start-up', { timeout: 180000 }, () => {
  const data = newDataHome('startup');
  let app;
  let page;
  // The addresses of the scripts the page has parsed, once the inspector's debugger tells them.
  const parsed = new Set();

  before(async () => {
    ({ app, page } = await startInspected(data, {}, (method, params) => {
      if (method === 'Debugger.scriptParsed') parsed.add(params.url);
    }));
  });
  after(async () => {
    page?.close();
    await stopDirect(app);
  });

  it('paints the frame without the chart library, which is fetched after that frame', async () => {
    // A class name the chart library gives every chart it draws.
    const LIBRARY = 'recharts-responsive-container';
    const first = await page.evaluate(`fetch(document.querySelector('script[type=module]').src).then((r) => r.text())`);
    assert.ok(!first.includes(LIBRARY), 'the chart library is in the first script');
    assert.ok(first.length < 350000, `first script ${first.length} bytes`);
    const chunk = first.match(/CurveChartDrawing-[\w-]+\.js/)?.[0];
    assert.ok(chunk, 'no chart script named in the first script');
    assert.ok((await page.evaluate(`fetch('/assets/${chunk}').then((r) => r.text())`)).includes(LIBRARY));
    // No chart is on the first screen of a start without vehicles; the
    // library is fetched all the same once the first frame is painted (the
    // debugger, once on, lists every script parsed so far and each one
    // after), so the first chart shown later draws at once: the empty place
    // a chart keeps while its library loads never shows.
    await page.call('Debugger.enable');
    await waitFor('the chart library parsed', () => [...parsed].some((url) => url.endsWith(`/assets/${chunk}`)), 60000, 50);
    await page.evaluate(`(() => {
      window.placeKept = false;
      new MutationObserver((changes) => {
        for (const c of changes)
          for (const n of c.addedNodes)
            if (n.tagName === 'DIV' && !n.className && n.style.height && !n.childNodes.length) window.placeKept = true;
      }).observe(document.querySelector('main.content'), { childList: true, subtree: true });
      return true;
    })()`);
    await page.evaluate(`[...document.querySelectorAll('aside.sidebar nav button')].find((b) => b.textContent.trim() === 'Stack Builder').click()`);
    await waitFor('the drawn chart', () => page.evaluate(`!!document.querySelector('main.content .${LIBRARY} .recharts-line-curve')`), 60000, 50);
    assert.equal(await page.evaluate('window.placeKept'), false, 'the chart waited for its library');
    await page.call('Debugger.disable');
  });

  it('shows a first frame, then the ready screen, and no frame lighter than the page\'s background', async () => {
    page.close();
    page = null;
    await stopDirect(app);
    // The first start warms caches; the others are what a user sees.
    const warm = timedStarts(data, 4).slice(1);
    // A start whose sidebar never showed has no first paint (-1) and fails.
    for (const r of warm) {
      assert.ok(r.map_ms > 0 && r.map_ms < r.first_paint_ms && r.first_paint_ms <= r.ready_ms, JSON.stringify(r));
      assert.equal(r.light_frames, 0, `frames lighter than the page's background: ${JSON.stringify(r)}`);
    }
  });
});
