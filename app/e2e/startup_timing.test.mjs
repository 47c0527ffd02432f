// Start-up as a user sees it: the window's first painted frame and the
// ready screen, timed from outside by xwatch (startup/xwatch.c) over a few
// starts on a seeded database and written beside the other timings, with no
// frame lighter than the page's background before it; and the page's first
// script, which leaves the chart library out, to be fetched once the first
// frame is painted. startup/measure.sh repeats the timing over many starts
// of several builds, for a comparison on a quiet machine.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { directEnv, endSession, launch, newDataHome } from './harness.mjs';
import { openScreen, percentiles, reportTiming, waitForReady } from './page.mjs';
import { waitFor } from './webdriver.mjs';

describe('start-up', { timeout: 180000 }, () => {
  const data = newDataHome('startup');
  let session;

  before(async () => {
    session = await launch(data);
    await waitForReady(session);
  });
  after(async () => endSession(session, data));

  it('paints the frame without the chart library, which is fetched after that frame', async () => {
    // A class name the chart library gives every chart it draws.
    const LIBRARY = 'recharts-responsive-container';
    const first = await session.execute(`return fetch(document.querySelector('script[type=module]').src).then((r) => r.text())`);
    assert.ok(!first.includes(LIBRARY), 'the chart library is in the first script');
    assert.ok(first.length < 350000, `first script ${first.length} bytes`);
    const chunk = first.match(/CurveChartDrawing-[\w-]+\.js/)?.[0];
    assert.ok(chunk, 'no chart script named in the first script');
    assert.ok((await session.execute(`return fetch('/assets/' + arguments[0]).then((r) => r.text())`, [chunk])).includes(LIBRARY));
    // No chart is on the first screen of a start without vehicles; the
    // library is fetched all the same once the first frame is painted, so
    // the first chart shown later draws at once: the empty place a chart
    // keeps while its library loads never shows.
    await new Promise((r) => setTimeout(r, 3000));
    await session.execute(`
      window.placeKept = false;
      new MutationObserver((changes) => {
        for (const c of changes)
          for (const n of c.addedNodes)
            if (n.tagName === 'DIV' && !n.className && n.style.height && !n.childNodes.length) window.placeKept = true;
      }).observe(document.querySelector('main.content'), { childList: true, subtree: true });`);
    await openScreen(session, 'Stack Builder');
    await waitFor('the drawn chart', () => session.execute(`return !!document.querySelector('main.content .${LIBRARY} .recharts-line-curve')`));
    assert.equal(await session.execute('return window.placeKept'), false, 'the chart waited for its library');
  });

  it('shows a first frame, then the ready screen, timed from outside', async () => {
    await endSession(session, data);
    session = null;
    const xwatch = join(process.env.VORREL_WORK, 'xwatch');
    execFileSync('cc', ['-O2', '-o', xwatch, join(import.meta.dirname, 'startup', 'xwatch.c'), '-lX11', '-lXext']);
    const env = directEnv(data);
    const runs = [];
    for (let i = 0; i < 4; i++) {
      const out = execFileSync(xwatch, ['2500', process.env.VORREL_BIN], { env, encoding: 'utf8', timeout: 30000, stdio: ['ignore', 'pipe', 'ignore'] });
      runs.push(JSON.parse(out));
    }
    const load = readFileSync('/proc/loadavg', 'utf8').split(' ')[0];
    // The first start warms caches; the others are what a user sees.
    const warm = runs.slice(1);
    // A start whose sidebar never showed has no first paint (-1) and fails.
    for (const r of warm) {
      assert.ok(r.map_ms > 0 && r.map_ms < r.first_paint_ms && r.first_paint_ms <= r.ready_ms, JSON.stringify(r));
      assert.equal(r.light_frames, 0, `frames lighter than the page's background: ${JSON.stringify(r)}`);
    }
    const of = (k) => percentiles(warm.map((r) => r[k]));
    reportTiming('startup', { load, map: of('map_ms'), first_paint: of('first_paint_ms'), ready: of('ready_ms'), runs });
  });
});
