// Start-up as a user sees it, timed from outside by xwatch: exec to the
// window mapped, its first painted frame, the first content and the ready
// screen, over starts without vehicles (the database seeded by a first
// start) and with a stored vehicle and its four shocks, whose first screen
// draws a chart. The first start of each kind warms caches and is left out.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { newDataHome } from '../harness.mjs';
import { growingLibrary } from '../library.mjs';
import { percentiles } from '../page.mjs';
import { timedStarts } from '../startup/starts.mjs';
import { figure, reportBench } from './report.mjs';

const STARTS = 10;
// The start-up goal on a quiet machine, from exec.
const GOAL = { first_paint_ms: 800, ready_ms: 1000 };
const KINDS = {
  'without vehicles': () => newDataHome('bench-startup-empty'),
  'with a vehicle': () => {
    // A library of its own, apart from the one the Vehicle Library's bench grows.
    const seeds = join(process.env.VORREL_WORK, 'startup-seed');
    mkdirSync(seeds, { recursive: true });
    const library = growingLibrary(seeds);
    library.store(1);
    return newDataHome('bench-startup-truck', (dir) => library.copyTo(dir));
  },
};

describe('start-up, timed', { timeout: 1200000 }, () => {
  for (const [kind, dataHome] of Object.entries(KINDS)) {
    it(`times ${STARTS} starts ${kind}`, () => {
      const runs = timedStarts(dataHome(), STARTS + 1).slice(1);
      const p50 = (k) => percentiles(runs.map((r) => r[k]).filter((ms) => ms >= 0)).p50_ms;
      const figures = [
        figure('window mapped, p50', p50('map_ms')),
        figure('first painted frame, p50', p50('first_paint_ms'), GOAL.first_paint_ms),
        figure('first content, p50', p50('content_ms')),
        ...(kind === 'with a vehicle' ? [figure('chart, p50', p50('chart_ms'))] : []),
        figure('ready screen, p50', p50('ready_ms'), GOAL.ready_ms),
      ];
      reportBench(`startup-${kind.replace(/\W+/g, '-')}`, `Start-up ${kind}, from exec (${STARTS} starts)`, figures, { runs });
    });
  }
});
