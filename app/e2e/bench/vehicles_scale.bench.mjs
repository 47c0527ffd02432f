// The Vehicle Library at a shop's scale, timed in the page: 100, 1,000 and
// 5,000 stored vehicles with four shocks each; opening the screen, a
// keystroke in the editor, a save from the top and from the bottom of the
// list, a clone and a delete, each from the click to the drawn result, and
// the page's own share of it after the last command's answer.
import { describe, it } from 'node:test';
import { endSession, launch, newDataHome } from '../harness.mjs';
import { DRAWN, STEPS, SCROLL_TO, copyOf, editRow, growingLibrary, libraryStep } from '../library.mjs';
import { openScreen, percentiles, saveShot, waitForReady } from '../page.mjs';
import { waitFor } from '../webdriver.mjs';
import { figure, reportBench } from './report.mjs';

const SIZES = [100, 1000, 5000];
const SAMPLES = 9;
const KEYSTROKES = 20;
// Goals at 5,000 vehicles: the whole step, and the page's share after the last answer.
const GOAL = { n: 5000, total: 300, page: 50 };

describe('the vehicle library at a shop\'s scale, timed', { timeout: 1800000 }, () => {
  const library = growingLibrary(process.env.VORREL_WORK);

  for (const n of SIZES) {
    it(`times each step at ${n} vehicles`, async () => {
      library.store(n);
      const data = newDataHome(`bench-scale-${n}`, (dir) => library.copyTo(dir));
      const session = await launch(data);
      try {
        await waitForReady(session);
        // The rows' texts, most recently saved first.
        const order = await session.execute('return window.__VORREL__.invoke("list_vehicles", {}).then((vs) => vs.map((v) => v.make + " " + v.model + " " + (v.year ?? "")))');
        await openScreen(session, 'Vehicles');
        await waitFor('the first row', async () => (await session.execute(DRAWN))[0] === order[0]);
        const steps = {};
        const sample = async (name, run) => (steps[name] ??= []).push(await run());

        for (let i = 0; i < SAMPLES; ++i) {
          await openScreen(session, 'Valving Session');
          await waitFor('the session screen', () => session.execute(`return !!document.querySelector('main.content h1')?.textContent.includes('Valving Session');`));
          await sample('open', () => libraryStep(session, STEPS.open(n, order[0])));
        }
        await saveShot(session, `bench-scale-${n}-open`);

        await editRow(session, order[0], 'top');
        for (let i = 0; i < KEYSTROKES; ++i) await sample('keystroke', () => libraryStep(session, STEPS.keystroke(1000 + 2 * (i + 1))));
        for (let i = 0; i < SAMPLES; ++i) {
          if (i > 0) await editRow(session, order[0], 'top');
          await sample('save from the top', () => libraryStep(session, STEPS.save(order[0], 'top')));
        }
        for (let i = 0; i < SAMPLES; ++i) {
          const last = order.pop();
          await editRow(session, last, 'bottom');
          await sample('save from the bottom', () => libraryStep(session, STEPS.save(last, 'bottom')));
          order.unshift(last);
        }
        for (let i = 0; i < SAMPLES; ++i) {
          await session.execute(SCROLL_TO(0));
          await sample('clone', () => libraryStep(session, STEPS.clone(n, order[0])));
          await sample('delete', () => libraryStep(session, STEPS.del(n, copyOf(order[0]))));
        }

        const goals = n === GOAL.n;
        const figures = Object.entries(steps).flatMap(([name, samples]) => [
          figure(`${name}, p50 in all`, percentiles(samples.map((s) => s.total_ms)).p50_ms, goals ? GOAL.total : null),
          figure(`${name}, p50 of the page after the last answer`, percentiles(samples.map((s) => s.page_ms)).p50_ms, goals ? GOAL.page : null),
        ]);
        const detail = Object.fromEntries(Object.entries(steps).map(([name, samples]) => [name, {
          total: percentiles(samples.map((s) => s.total_ms)),
          page_after_last_answer: percentiles(samples.map((s) => s.page_ms)),
          answers: samples[0].answers,
        }]));
        reportBench(`vehicles-scale-${String(n).padStart(5, '0')}`, `Vehicle Library at ${n.toLocaleString('en')} vehicles, from the click to the drawn result`, figures, detail);
      } finally {
        await endSession(session, data);
      }
    });
  }
});
