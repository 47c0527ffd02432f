// Round trip of a trivial call through the real bridge, timed on the native
// side (the page's clock ticks in whole milliseconds), and the time from
// process start to the first call the page makes.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, describe, it } from 'node:test';
import { ARTIFACTS, endSession, launch, newDataHome } from './harness.mjs';
import { measureWithinBudget } from './page.mjs';
import { waitFor } from './webdriver.mjs';

const bench = process.env.VORREL_BENCH_BIN;

describe('bridge timing', { timeout: 90000, skip: !bench && 'no bridge bench executable given' }, () => {
  let session;
  const data = newDataHome('bench');
  after(async () => {
    await endSession(session, data);
  });

  it('answers 1,000 sequential calls', async () => {
    session = await launch(data, bench);
    await waitFor('the bridge', () => session.execute('return !!window.__VORREL__'));
    const thousandPings = () => session.execute(
      `const invoke = window.__VORREL__.invoke;
       for (let i = 0; i < 50; ++i) await invoke('bench_ping', {});
       await invoke('bench_reset', {});
       for (let i = 0; i < 1001; ++i) await invoke('bench_ping', {});
       return invoke('bench_report', {});`,
      [],
      60000,
    );
    const { result: r, overBudget } = await measureWithinBudget(thousandPings, (t) => t.p50_ms < 5);
    if (overBudget) r.first_thousand_over_budget = overBudget;
    writeFileSync(join(ARTIFACTS(), 'bridge-bench.json'), JSON.stringify(r, null, 2));
    console.log('bridge round trip (native clock):', JSON.stringify(r));
    assert.equal(r.round_trips, 1000);
    assert.ok(r.p50_ms > 0 && r.p50_ms < 5, `p50 ${r.p50_ms} ms`);
    // A guard against a start that hangs: start-up is timed in startup_timing.
    assert.ok(r.first_call_ms > 0 && r.first_call_ms < 60000, `first call ${r.first_call_ms} ms`);
  });
});
