// Round trip of a trivial call through the real bridge: timed on the native
// side by the bridge bench executable (the page's clock ticks in whole
// milliseconds), with the time from process start to the page's first call;
// and timed in the page, a thousand calls in batches of ten, through the app.
import { after, describe, it } from 'node:test';
import { endSession, launch, newDataHome } from '../harness.mjs';
import { percentiles } from '../page.mjs';
import { waitFor } from '../webdriver.mjs';
import { figure, reportBench } from './report.mjs';

const bench = process.env.VORREL_BENCH_BIN;
const GOAL_P50 = 5;

describe('bridge round trip, timed', { timeout: 300000 }, () => {
  let session;
  let data;
  after(async () => endSession(session, data));

  it('times 1,000 sequential calls on the native clock', { skip: !bench && 'no bridge bench executable given' }, async () => {
    data = newDataHome('bench-bridge');
    session = await launch(data, bench);
    await waitFor('the bridge', () => session.execute('return !!window.__VORREL__'));
    const r = await session.execute(
      `const invoke = window.__VORREL__.invoke;
       for (let i = 0; i < 50; ++i) await invoke('bench_ping', {});
       await invoke('bench_reset', {});
       for (let i = 0; i < 1001; ++i) await invoke('bench_ping', {});
       return invoke('bench_report', {});`,
      [],
      300000,
    );
    reportBench('bridge-native', 'Bridge round trip of a trivial call, native clock (1,000 calls)', [
      figure('p50', r.p50_ms, GOAL_P50),
      figure('p99', r.p99_ms),
      figure('process start to the first call', r.first_call_ms),
    ], r);
    await endSession(session, data);
    session = null;
  });

  it('times 1,000 sequential calls in the page of the app', async () => {
    data = newDataHome('bench-bridge-app');
    session = await launch(data);
    await waitFor('the bridge', () => session.execute('return !!window.__VORREL__'));
    const r = await session.execute(
      `const n = 1000, batch = 10, per = [], batches = [];
       const invoke = window.__VORREL__.invoke;
       for (let i = 0; i < 20; ++i) await invoke('identity_calibration', {});
       const t0 = performance.now();
       for (let b = 0; b < n / batch; ++b) {
         const tb = performance.now();
         for (let i = 0; i < batch; ++i) {
           const t = performance.now();
           await invoke('identity_calibration', {});
           per.push(performance.now() - t);
         }
         batches.push((performance.now() - tb) / batch);
       }
       return { total: performance.now() - t0, per, batches };`,
      [],
      300000,
    );
    const batches = percentiles(r.batches);
    const single = percentiles(r.per);
    reportBench('bridge-page', 'Bridge round trip of identity_calibration, page clock (1,000 calls, 1 ms resolution)', [
      figure('mean', r.total / 1000, GOAL_P50),
      figure('p50 of batches of ten, per call', batches.p50_ms, GOAL_P50),
      figure('p99 of batches of ten, per call', batches.p99_ms),
      figure('p50 of single calls', single.p50_ms),
    ], { calls: 1000, batches_of_ten: batches, single_calls: single });
  });
});
