// Stack Builder on the real window, timed in the page: a compression
// thickness edit to the chart drawn with its new line, 50 edits after a few
// to warm up.
import { after, before, describe, it } from 'node:test';
import { endSession, launch, newDataHome } from '../harness.mjs';
import { openScreen, percentiles, timeInPage, waitForReady } from '../page.mjs';
import { waitFor } from '../webdriver.mjs';
import { figure, reportBench } from './report.mjs';

const THK = 'main.content [data-side=compression] .stack-line input[aria-label*=" thk ("]';
// The compression line is the first line the chart draws.
const COMP_D = `document.querySelector('main.content .recharts-line-curve')?.getAttribute('d') ?? null`;
const WARM = 5;
const EDITS = 50;

describe('Stack Builder, timed', { timeout: 600000 }, () => {
  let session;
  const data = newDataHome('bench-builder');
  before(async () => {
    session = await launch(data);
    await waitForReady(session);
    await openScreen(session, 'Stack Builder');
    await waitFor('the first curve', () => session.execute(`return ${COMP_D};`));
    // Without a GPU the window turns to GL compositing once its page has
    // settled, 5 s after it was parsed at the latest: timed as it then draws.
    await waitFor('the page settled', () => session.execute('return performance.now() > 6000;'));
  });
  after(async () => endSession(session, data));

  it(`times ${EDITS} thickness edits to the chart drawn`, async () => {
    const times = [];
    for (let i = 0; i < WARM + EDITS; ++i) {
      // Consecutive values always differ, so every edit changes the curve.
      const value = (0.01 + ((i + 3) % 10) * 0.001).toFixed(3);
      const ms = await timeInPage(
        session,
        `const el = document.querySelector(${JSON.stringify(THK)});
         window.__before = ${COMP_D};
         Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, '${value}');
         el.dispatchEvent(new Event('input', { bubbles: true }));`,
        `return (${COMP_D}) !== window.__before;`,
      );
      if (i >= WARM) times.push(ms);
    }
    const t = percentiles(times);
    reportBench('builder-edit-to-chart', 'Stack Builder: a thickness edit to the chart drawn with its new line (page clock, 1 ms resolution)',
      [figure('p50', t.p50_ms, 25), figure('p99', t.p99_ms, 60)], { ...t, samples_ms: times });
  });
});
