// Run History on the real window: a run stored by the dyno loop through the
// bridge, listed under the vehicle's setup sheet, the shared vehicle
// selection, and "Print / PDF" reaching the web view's print.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { endSession, invokeInPage, launch, newDataHome, sql } from './harness.mjs';
import { clickText, openScreen, saveShot, setValue, textOf, waitForReady } from './page.mjs';
import { waitFor } from './webdriver.mjs';

const PSI = 6894.757293168;
const GRID = [0.0254, 0.0508, 0.0762, 0.127, 0.254, 0.381, 0.508, 0.635];
const ZONES = { low_speed_max_mps: 0.0635, knee_mps: 0.2032, reb_low_speed_max_mps: 0.1016, reb_knee_mps: 0.254 };

const vehicle = {
  id: 'veh-e2e-1', make: 'Ford', model: 'Raptor', year: 2021, notes: 'Baja prerunner, 37 in tires',
  wheelbase_m: 3.7, track_front_m: 1.75, track_rear_m: 1.75,
  mass: { AxleSplit: { front_axle_kg: 1300, rear_axle_kg: 1100, front_unsprung_kg: 90, rear_unsprung_kg: 110 } },
  added_load: [],
};
const shock = {
  brand: 'King', series: '2.5 Coilover', shock_type: 'Coilover', bore_m: 0.0635, shaft_m: 0.022225, stroke_m: 0.3556,
  piston_id: 'king-2.5', motion_ratio: { Direct: 1.6 }, spring: { Single: { rate_n_per_m: 90000 } },
  shocks_per_corner: 1, bypass_tubes: [],
};
const stack = {
  id: 'stack-e2e-rl',
  compression: { shims: [{ od_m: 0.0508, id_m: 0.0127, thickness_m: 0.0003048, count: 3, role: 'face' }] },
  rebound: { shims: [{ od_m: 0.0483, id_m: 0.0127, thickness_m: 0.000381, count: 4, role: 'face' }] },
  bleed_area_m2: 2e-6, gas_pressure_pa: 150 * PSI, crossover_gap_m: 0,
};
const run = {
  id: 'run-e2e-1', source: 'laba7_csv', vehicle_id: vehicle.id, corner: 'RearLeft', stack_id: stack.id,
  piston_id: 'king-2.5', gas_pressure_pa: 150 * PSI, temperature_c: 21.6, samples: [],
  curve: { grid: { points_mps: GRID }, compression_n: GRID.map((v) => 400 + 3000 * v), rebound_n: GRID.map((v) => 600 + 5000 * v), zones: ZONES },
};

const tableRows = (session) =>
  session.execute(`return [...document.querySelectorAll('main.content tbody tr')].map((tr) =>
    [...tr.children].map((td) => td.innerText.trim()))`);

describe('Run History', { timeout: 120000 }, () => {
  let session;
  const data = newDataHome('history');

  before(async () => {
    session = await launch(data);
    await waitForReady(session);
    for (const [name, args] of [
      ['save_vehicle', { vehicle }],
      ['save_shock', { vehicleId: vehicle.id, corner: 'RearLeft', shock }],
      ['import_run_and_correct', { run, gasPsi: 150, stack, config: null }],
    ]) {
      const r = await invokeInPage(session, name, args);
      assert.equal(r.ok, true, `${name}: ${r.error}`);
    }
    // The lists are read at start-up: a reload shows the new vehicle, selected as the first.
    await session.execute('window.__beforeReload = true; location.reload(); return true;');
    await waitFor('the reloaded page', () => session.execute('return !window.__beforeReload && !!document.querySelector("main.content")'));
    await waitForReady(session);
    await openScreen(session, 'Run History');
  });
  after(async () => endSession(session, data));

  it('lists the imported run under the vehicle’s setup sheet', async () => {
    const rows = await waitFor('the run row', async () => {
      const r = await tableRows(session);
      return r.length === 1 && r[0][0] === 'RL' && r;
    });
    const stored = sql(data.db, "SELECT corner || '|' || json_extract(json, '$.stack_id') FROM dyno_runs");
    assert.equal(stored, 'RearLeft|stack-e2e-rl');
    assert.deepEqual(rows[0], ['RL', 'laba7_csv', 'king-2.5', '150 psi', '22°C', 'stack-e2e-rl']);
    assert.equal(await textOf(session, 'main.content .panel h2'), 'SETUP SHEET — FORD RAPTOR 2021');
    assert.equal(await session.execute('return document.querySelector("main.content .panel h2").textContent'), 'Setup sheet — Ford Raptor 2021');
    assert.equal(await textOf(session, 'main.content .panel .hint'), 'Baja prerunner, 37 in tires');
    assert.equal(await session.execute('return document.querySelector("main.content select").value'), vehicle.id);
    await saveShot(session, 'history-run');
  });

  it('"Print / PDF" calls the web view’s print of the page', async () => {
    // A view driven by WebDriver drops window.print() inside WebKit, so
    // here the call is only counted on its way there; desktop.test.mjs
    // prints through the real dialog in a window no driver controls.
    await session.execute(`const print = window.print;
      window.__prints = 0;
      window.print = function () { window.__prints += 1; return print.call(window); };
      return true;`);
    await clickText(session, 'Print / PDF');
    assert.equal(await session.execute('return window.__prints'), 1);
    // The page carries on after the print call.
    assert.equal(await textOf(session, 'main.content h1'), 'Run History');
  });

  it('"— select —" clears the shared selection and the list', async () => {
    await setValue(session, 'main.content select', '');
    await waitFor('no setup sheet', async () => (await session.findAll('main.content .panel h2')).length === 0);
    assert.deepEqual(await tableRows(session), [['No runs logged for this vehicle.']]);
    await saveShot(session, 'history-none-selected');
    // The session screen works on the same selection: choosing again brings the run back.
    await setValue(session, 'main.content select', vehicle.id);
    await waitFor('the run again', async () => (await tableRows(session))[0]?.[0] === 'RL');
  });
});
