// The three steps a tuner waits for on the Valving Session, timed in the
// page: "Suggest stack" to the suggested panel and its curve, "Import &
// correct" to the correction panel, and a unit switch with three curves
// drawn and with none; beside them the two commands alone through the
// bridge, so that the page's share shows.
import { after, before, describe, it } from 'node:test';
import { DYNO_ROWS, ok, storeTrucks, truck } from '../garage.mjs';
import { endSession, invokeInPage, launch, newDataHome } from '../harness.mjs';
import { clickText, panelText, percentiles, setValue, timeInPage, waitForEnabled, waitForPanel, waitForText } from '../page.mjs';
import { waitFor } from '../webdriver.mjs';
import { figure, reportBench } from './report.mjs';

const REPS = 20;

describe('valving session, timed', { timeout: 900000 }, () => {
  let session;
  let target;
  const data = newDataHome('bench-session');

  before(async () => {
    session = await launch(data);
    // The second truck is missing its front-right shock: a corner whose chart is empty.
    await storeTrucks(session, [
      { vehicle: truck('veh-bronco', 'Ford', 'Bronco'), corners: ['FrontLeft', 'RearLeft', 'RearRight'] },
      { vehicle: truck('veh-tacoma', 'Toyota', 'Tacoma TRD') },
    ]);
    target = await ok(invokeInPage(session, 'compute_target', { vehicleId: 'veh-tacoma', corner: 'FrontLeft', config: null }));
  });
  after(async () => endSession(session, data));

  it(`times suggest, import and a unit switch in the page (${REPS} each)`, async () => {
    await setValue(session, 'main.content > div > .spread:first-child select', 'veh-tacoma');
    await clickText(session, 'FL', '.corner-pills button');
    await waitForPanel(session, 'Target — corner');
    const button = (text) => `[...document.querySelectorAll('button')].find((b) => b.textContent === ${JSON.stringify(text)})`;
    const panel = (heading) => `[...document.querySelectorAll('.panel')].find((p) => p.querySelector('h2')?.textContent === ${JSON.stringify(heading)})`;
    const legendHas = (name) => `[...document.querySelectorAll('.recharts-legend-item-text')].some((e) => e.textContent === ${JSON.stringify(name)})`;

    // "Suggest stack" from a corner without a proposal until the panel and its curve are drawn.
    const suggestMs = [];
    for (let i = 0; i < REPS; ++i) {
      await clickText(session, 'RL', '.corner-pills button');
      await clickText(session, 'FL', '.corner-pills button');
      await waitFor('a fresh corner', () =>
        session.execute(`return !${panel('Suggested stack (buildable)')} && !!${panel('Target — corner')} && !${button('Suggest stack')}.disabled`));
      suggestMs.push(await timeInPage(session, `${button('Suggest stack')}.click()`,
        `return !!${panel('Suggested stack (buildable)')} && ${legendHas('suggested comp')}`, 60000));
    }

    // "Import & correct" on the pasted rows until the correction panel is drawn.
    await clickText(session, 'Suggest stack');
    await waitForPanel(session, 'Suggested stack (buildable)', true, 60000);
    await setValue(session, 'textarea', DYNO_ROWS);
    const importMs = [];
    for (let i = 0; i < REPS; ++i) {
      if (await panelText(session, 'Correction')) {
        await clickText(session, 'Apply correction → new suggested stack');
        await waitForPanel(session, 'Correction', false);
      }
      // Enabled again once the last import's answers (and a suggestion asked before) are in.
      await waitForEnabled(session, 'Import & correct');
      importMs.push(await timeInPage(session, `${button('Import & correct')}.click()`,
        `return !!${panel('Correction')} && ${legendHas('measured comp')}`, 120000));
    }

    // Unit switch with every panel and three curves on screen, until the chart is relabelled.
    const titleIs = (t) => `return [...document.querySelectorAll('.recharts-wrapper text')].some((e) => e.textContent === ${JSON.stringify(t)})`;
    const unitToggle = (u) => `[...document.querySelectorAll('.unit-toggle button')].find((b) => b.textContent === '${u}').click()`;
    const switchUnits = async () => {
      const ms = [];
      for (let i = 0; i < REPS; ++i) {
        ms.push(await timeInPage(session, unitToggle('metric'), titleIs('shaft velocity (m/s)')));
        ms.push(await timeInPage(session, unitToggle('imperial'), titleIs('shaft velocity (in/s)')));
      }
      return ms;
    };
    const unitsFullMs = await switchUnits();

    // The same switch on a corner whose chart is empty, as the baseline without the chart.
    await setValue(session, 'main.content > div > .spread:first-child select', 'veh-bronco');
    await clickText(session, 'FR', '.corner-pills button');
    await waitForText(session, 'main.content', 'no shock setup for FrontRight');
    const emptyMs = [];
    for (let i = 0; i < REPS; ++i) {
      emptyMs.push(await timeInPage(session, unitToggle('metric'), "return document.querySelector('.u.active').textContent === 'metric'"));
      emptyMs.push(await timeInPage(session, unitToggle('imperial'), "return document.querySelector('.u.active').textContent === 'imperial'"));
    }

    // The two commands alone, through the same bridge, timed in the page.
    const commandMs = await session.execute(
      `const [reps, target] = arguments;
       const invoke = window.__VORREL__.invoke;
       const args = { vehicleId: 'veh-tacoma', corner: 'FrontLeft', gasPsi: 150, config: null };
       const suggest = [], imports = [];
       let proposal;
       for (let i = 0; i < reps; ++i) {
         const t0 = performance.now();
         proposal = await invoke('suggest', args);
         suggest.push(performance.now() - t0);
       }
       const curve = target.target_curve;
       for (let i = 0; i < reps; ++i) {
         const run = { id: 'run-bench-' + i, source: 'laba7_csv', vehicle_id: 'veh-tacoma', corner: 'FrontLeft',
           stack_id: proposal.stack.id, piston_id: 'king-2.5', gas_pressure_pa: proposal.stack.gas_pressure_pa,
           temperature_c: null, samples: [],
           curve: { ...curve, compression_n: curve.compression_n.map((f) => f * 0.9), rebound_n: curve.rebound_n.map((f) => f * 1.1) } };
         const t0 = performance.now();
         await invoke('import_run_and_correct', { run, gasPsi: 150, stack: proposal.stack, config: null });
         imports.push(performance.now() - t0);
       }
       return { suggest, imports };`,
      [REPS, target],
      600000,
    );

    const suggestUi = percentiles(suggestMs);
    const suggestCmd = percentiles(commandMs.suggest);
    const importUi = percentiles(importMs);
    const importCmd = percentiles(commandMs.imports);
    const unitsFull = percentiles(unitsFullMs);
    const unitsEmpty = percentiles(emptyMs);
    reportBench('session', 'Valving Session: from the click to the panel and its curve drawn, beside the command alone through the bridge', [
      figure('Suggest stack, p50 in all', suggestUi.p50_ms),
      figure('suggest command alone, p50', suggestCmd.p50_ms),
      figure('Suggest stack, p50 of the page (in all - command)', suggestUi.p50_ms - suggestCmd.p50_ms, 50),
      figure('Import & correct, p50 in all', importUi.p50_ms),
      figure('import_run_and_correct alone, p50', importCmd.p50_ms),
      figure('Import & correct, p50 of the page (in all - command)', importUi.p50_ms - importCmd.p50_ms, 50),
      figure('unit switch with three curves, p50', unitsFull.p50_ms),
      figure('unit switch without a chart, p50', unitsEmpty.p50_ms),
    ], {
      suggest_click_to_panel_and_chart: { ...suggestUi, samples_ms: suggestMs },
      suggest_command_alone: suggestCmd,
      import_click_to_correction_panel: { ...importUi, samples_ms: importMs },
      import_command_alone: importCmd,
      unit_switch_chart_redrawn: { ...unitsFull, samples_ms: unitsFullMs },
      unit_switch_empty_chart: unitsEmpty,
    });
  });
});
