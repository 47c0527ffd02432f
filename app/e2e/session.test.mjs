// One valving pass after another on the real window: a truck with its four
// corners stored through the bridge, its front-left target, a suggested
// stack, a pasted dyno run, the correction, the corrected stack and a
// simulated second run; then metric units and a corner without a shock.
// Gas typed as text its entry cannot read sends nothing.
// Checked against the page and the database file; screenshots per step.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { DYNO_ROWS, LBF_IN, IN, N_PER_LBF, PA_PER_PSI, ok, storeTrucks, truck } from './garage.mjs';
import { endSession, invokeInPage, launch, newDataHome, sql } from './harness.mjs';
import {
  alertText,
  clickText,
  panelText,
  recordCommands,
  retypeByLabel,
  saveShot,
  scrollToPanel,
  sentCommands,
  setValue,
  textOf,
  waitForPanel,
  waitForText,
} from './page.mjs';
import { waitFor } from './webdriver.mjs';

// In-page probes of what the screen shows.
const metrics = (session, heading) =>
  session.execute(
    `const panel = [...document.querySelectorAll('.panel')].find((p) => p.querySelector('h2')?.textContent === arguments[0]);
     return panel ? [...panel.querySelectorAll('.metric')].map((m) => [m.querySelector('.k').textContent, m.querySelector('.v').textContent]) : null;`,
    [heading],
  );
const legend = (session) =>
  session.execute('return [...document.querySelectorAll(".recharts-legend-item-text")].map((e) => e.textContent)');
const chartTexts = (session) =>
  // The chart draws the force title's double space as a space and a no-break space.
  session.execute('return [...document.querySelectorAll(".recharts-wrapper text")].map((e) => e.textContent.replace(/\u00a0/g, " "))');
const lineCount = (session) => session.execute('return document.querySelectorAll(".recharts-line-curve").length');
const suggestDisabled = (session) =>
  session.execute('return [...document.querySelectorAll("button")].find((b) => b.textContent === "Suggest stack").disabled');

describe('valving session', { timeout: 900000 }, () => {
  let session;
  const data = newDataHome('session');
  let target;

  before(async () => {
    session = await launch(data);
    // The second truck is missing its front-right shock; the first is saved last, so it lists first.
    await storeTrucks(session, [
      { vehicle: truck('veh-bronco', 'Ford', 'Bronco'), corners: ['FrontLeft', 'RearLeft', 'RearRight'] },
      { vehicle: truck('veh-tacoma', 'Toyota', 'Tacoma TRD') },
    ]);
  });

  after(async () => {
    await endSession(session, data);
  });

  it('runs a tuner through target, suggestion, dyno import, correction and a second run', async () => {
    assert.equal(await session.execute('return document.querySelector("main.content > div > .spread:first-child select").value'), 'veh-tacoma');
    const options = await session.execute('return [...document.querySelectorAll("main.content > div > .spread:first-child select option")].map((o) => o.text)');
    assert.deepEqual(options, ['— select —', 'Toyota Tacoma TRD', 'Ford Bronco']);

    // 1. The front-left target, as compute_target answers it.
    target = await ok(invokeInPage(session, 'compute_target', { vehicleId: 'veh-tacoma', corner: 'FrontLeft', config: null }));
    await waitForPanel(session, 'Target — corner');
    const figures = Object.fromEntries(await metrics(session, 'Target — corner'));
    assert.deepEqual(figures, {
      'sprung kg': target.sprung_kg.toFixed(0),
      'wheel rate lbf/in': (target.wheel_rate_n_per_m / LBF_IN).toFixed(0),
      'ride freq Hz': target.natural_freq_hz.toFixed(2),
      'static sag': `${(target.static_shock_sag_m / IN).toFixed(2)}″`,
      'ride height': `${(target.ride_height_m / IN).toFixed(1)}″`,
      'shaft C comp': target.shaft_damping_comp.toFixed(0),
      'shaft C reb': target.shaft_damping_rebound.toFixed(0),
    });
    assert.match(await panelText(session, 'Target — corner'), /spring OK for load/);
    // The chart's code may still be on its way after the reload: the chart draws once it is there.
    await waitFor('the target curve drawn', async () => (await legend(session)).length > 0);
    assert.deepEqual(await legend(session), ['target comp']);
    assert.equal(await textOf(session, 'main.content > div > p.hint:last-child'), 'Toyota Tacoma TRD · corner FL');
    await saveShot(session, 'session-01-target');

    // 2. A buildable stack.
    await clickText(session, 'Suggest stack');
    const suggested = await waitForPanel(session, 'Suggested stack (buildable)', true, 60000);
    assert.match(suggested, /fit rms \d+ lbf/);
    assert.match(suggested, /Compression\n\d× \d\.\d\din OD · 0\.\d{3}in · face/);
    assert.match(suggested, /Rebound\n\d× \d\.\d\din OD · 0\.\d{3}in · face/);
    assert.match(suggested, /Worst fit: [CR]@\d+in\/s [+-]?\d+/);
    assert.deepEqual(Object.fromEntries(await metrics(session, 'Suggested stack (buildable)'))['gas psi'], '150');
    assert.deepEqual(await legend(session), ['target comp', 'suggested comp']);
    await scrollToPanel(session, 'Suggested stack (buildable)');
    await saveShot(session, 'session-02-suggested');

    // 3. One row is not a curve: the panel says so and nothing is stored.
    await setValue(session, 'textarea', '1, 130, 10');
    await clickText(session, 'Import & correct');
    await waitFor('the few-rows message', async () =>
      (await panelText(session, 'Dyno import'))?.includes('Paste at least two rows: velocity_ips, comp_lbf, reb_lbf.'));
    assert.equal(sql(data.db, 'SELECT count(*) FROM dyno_runs'), '0');
    await scrollToPanel(session, 'Dyno import');
    await saveShot(session, 'session-03-one-row');

    // Rows off the dyno sheet, imported and corrected.
    await setValue(session, 'textarea', DYNO_ROWS);
    await scrollToPanel(session, 'Dyno import');
    await saveShot(session, 'session-03-pasted');

    // Gas typed as a number past a double's range, then with a letter O for
    // a zero: the entry cannot read either, so no suggestion and no run goes
    // out under it, and nothing is stored or refitted.
    const GAS = 'Gas / IFP (psi)';
    const pistonRows = sql(data.db, 'SELECT group_concat(json) FROM pistons');
    await recordCommands(session);
    for (const [slip, button] of [['1e400', 'Suggest stack'], ['0.2O', 'Import & correct'], ['0.2O', 'Simulate run (demo)']]) {
      assert.deepEqual(await retypeByLabel(session, GAS, slip), ['', true], slip);
      await clickText(session, button);
      await waitFor(`${button} refused`, async () => (await alertText(session)) === 'Gas / IFP (psi) is not a number.');
    }
    await new Promise((r) => setTimeout(r, 500));
    assert.deepEqual(await sentCommands(session), []);
    assert.equal(sql(data.db, 'SELECT count(*) FROM dyno_runs'), '0');
    assert.equal(sql(data.db, 'SELECT group_concat(json) FROM pistons'), pistonRows);
    assert.equal(await panelText(session, 'Correction'), null);
    await session.execute('document.activeElement.blur(); window.scrollTo(0, 0); return true;');
    await saveShot(session, 'session-03-unreadable-gas');
    assert.deepEqual(await retypeByLabel(session, GAS, '150'), ['150', false]);
    await clickText(session, 'Import & correct');
    const correction = await waitForPanel(session, 'Correction', true, 120000);
    // The refusal went with the import that was sent.
    assert.equal(await alertText(session), null);
    assert.equal((await sentCommands(session)).find((c) => c.name === 'import_run_and_correct').args.gasPsi, 150);
    const [, state, residual] = correction.match(/calibration: (theoretical|partially_calibrated|calibrated) · residual (\d+\.\d)%/);
    const advice = await session.execute('return [...document.querySelectorAll(".advice")].map((a) => a.className + ": " + a.textContent)');
    const onTarget = correction.includes('On target across all zones. Stack is dialed.');
    assert.ok(onTarget || advice.length > 0, correction);
    assert.ok(advice.every((a) => /^advice (Under|OnTarget|Over): \S/.test(a)), advice.join('\n'));
    assert.deepEqual(await legend(session), ['target comp', 'suggested comp', 'measured comp']);
    assert.equal(await lineCount(session), 6);

    // The run, the recalibrated piston and the session record in the database.
    const runs = sql(data.db, "SELECT vehicle_id, corner, stack_id, piston_id, json_extract(json, '$.source'), json_extract(json, '$.gas_pressure_pa') FROM dyno_runs");
    assert.deepEqual(runs.split('|'), ['veh-tacoma', 'FrontLeft', 'suggested', 'king-2.5', 'laba7_csv', String(150 * PA_PER_PSI)]);
    const runCurve = JSON.parse(sql(data.db, "SELECT json_extract(json, '$.curve') FROM dyno_runs"));
    assert.deepEqual(runCurve.grid.points_mps, target.target_curve.grid.points_mps);
    assert.equal(runCurve.compression_n[0], 130 * N_PER_LBF);
    const piston = sql(data.db, "SELECT calibration_state, backing_runs, json_extract(json, '$.calibration.area_scale') FROM pistons WHERE id = 'king-2.5'").split('|');
    assert.deepEqual(piston.slice(0, 2), [state, '1']);
    assert.notEqual(Number(piston[2]), 1, 'the piston was recalibrated');
    const record = JSON.parse(sql(data.db, 'SELECT json FROM sessions'));
    assert.equal((record.calibration_relative_residual * 100).toFixed(1), residual);
    // The screen's figure is the back end's own measure of the same run.
    const conv = await metrics(session, 'Convergence');
    assert.deepEqual(conv, [['run 1 rms (lbf)', (record.target_vs_measured_rms_n / N_PER_LBF).toFixed(0)]]);
    await scrollToPanel(session, 'Convergence');
    await saveShot(session, 'session-04-correction');

    // 4. The corrected stack becomes the proposal.
    await clickText(session, 'Apply correction → new suggested stack');
    await waitForPanel(session, 'Correction', false);
    assert.ok(await panelText(session, 'Suggested stack (buildable)'));
    assert.deepEqual(await legend(session), ['target comp', 'suggested comp']);
    assert.equal((await metrics(session, 'Convergence')).length, 1);
    await scrollToPanel(session, 'Convergence');
    await saveShot(session, 'session-05-applied');

    // 5. A simulated second run against it: two convergence figures.
    await clickText(session, 'Simulate run (demo)');
    await waitFor('the second convergence figure', async () => (await metrics(session, 'Convergence'))?.length === 2, 120000);
    await waitForPanel(session, 'Correction');
    assert.equal(sql(data.db, 'SELECT count(*) FROM dyno_runs'), '2');
    assert.equal(sql(data.db, "SELECT backing_runs FROM pistons WHERE id = 'king-2.5'"), '2');
    const rms = sql(data.db, "SELECT json_extract(json, '$.target_vs_measured_rms_n') FROM sessions ORDER BY created_at").split('\n');
    assert.deepEqual((await metrics(session, 'Convergence')).map(([, v]) => v), rms.map((r) => (Number(r) / N_PER_LBF).toFixed(0)));
    await scrollToPanel(session, 'Convergence');
    await saveShot(session, 'session-06-second-run');

    // 6. Metric units relabel the chart and the figures; kg, inches, psi and mm² stay.
    await clickText(session, 'metric', '.unit-toggle button');
    await waitFor('metric chart', async () => (await chartTexts(session)).includes('shaft velocity (m/s)'));
    const texts = await chartTexts(session);
    assert.ok(texts.includes('force (N)  comp ↑ / reb ↓'), texts.join(' | '));
    const metricTarget = Object.fromEntries(await metrics(session, 'Target — corner'));
    assert.equal(metricTarget['wheel rate N/m'], target.wheel_rate_n_per_m.toFixed(0));
    assert.equal(metricTarget['static sag'], figures['static sag']);
    assert.deepEqual((await metrics(session, 'Convergence')).map(([k, v]) => [k, v]), rms.map((r, i) => [`run ${i + 1} rms (N)`, Number(r).toFixed(0)]));
    assert.match(await panelText(session, 'Suggested stack (buildable)'), /\d× \d+\.\d\dmm OD · 0\.\d{3}mm · face/);
    // Shaft speeds in m/s keep two decimals, so the low-speed regions do not read as 0.
    assert.match(await panelText(session, 'Suggested stack (buildable)'), /Worst fit: [CR]@\d\.\d\dm\/s [+-]?\d+/);
    await scrollToPanel(session, 'Suggested stack (buildable)');
    await saveShot(session, 'session-07-metric');
    await clickText(session, 'imperial', '.unit-toggle button');

    // 7. A corner without a shock setup.
    await setValue(session, 'main.content > div > .spread:first-child select', 'veh-bronco');
    await waitForText(session, 'main.content > div > p.hint:last-child', 'Ford Bronco · corner FL');
    await clickText(session, 'FR', '.corner-pills button');
    await waitForText(session, 'main.content', 'no shock setup for FrontRight');
    assert.equal(await panelText(session, 'Target — corner'), null);
    assert.equal(await suggestDisabled(session), true);
    assert.match(await panelText(session, 'Overlay — target vs suggested vs measured'), /No curve yet — pick a vehicle \+ corner\./);
    await scrollToPanel(session, 'Overlay — target vs suggested vs measured');
    await saveShot(session, 'session-08-no-setup');
  });
});
