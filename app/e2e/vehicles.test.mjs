// The vehicle library on the real window: a new user creates a vehicle with
// every field group and both shock forms, edits, clones and deletes it;
// checked against the database file. Also times Save (seven commands), and
// shows why a Save was refused: the back end's text, the entry out of range
// (a number too large for the record), or the entry that is not a number
// (typed text it cannot read: 1,150, 2O, 1e400).
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { endSession, invokeInPage, launch, newDataHome, sql } from './harness.mjs';
import {
  alertText,
  clickInRow,
  clickText,
  ERASE,
  openScreen,
  percentiles,
  recordCommands,
  reportTiming,
  retypeByLabel,
  saveShot,
  sentCommands,
  setByLabel,
  setValue,
  textOf,
  timeInPage,
  typeByLabel,
  valuesByLabel,
  waitForAnswers,
  waitForReady,
  waitForText,
} from './page.mjs';
import { waitFor } from './webdriver.mjs';

const IN = 0.0254;
const N_PER_M_PER_LBF_IN = 4.4482216152605 / 0.0254;
const PA_PER_PSI = 6894.757293168;
const SAVES = 25;

// The editor's heading, or null while it is closed.
const EDITOR_HEADING = `[...document.querySelectorAll('main.content h2')].find((h) => /^(New|Edit) vehicle$/.test(h.textContent))`;
const editorHeading = (session) =>
  session.execute(`const h = ${EDITOR_HEADING}; return h ? h.textContent : null;`);
const editorPanel = `document.querySelector('main.content .grid2 > .panel:nth-child(2)')`;

// Shoots the editor panel from its top to its bottom, one window height at a time.
async function shootEditor(session, name) {
  const height = await session.execute(`const p = ${editorPanel}; p.scrollTop = 0; return [p.scrollHeight, p.clientHeight];`);
  const [total, view] = height;
  for (let i = 0, top = 0; top < total; ++i, top += view - 40) {
    await session.execute(`${editorPanel}.scrollTop = arguments[0]; return true;`, [top]);
    await saveShot(session, `${name}-${i + 1}`);
    if (top + view >= total) break;
  }
  await session.execute(`${editorPanel}.scrollTop = 0; return true;`);
}

const row = (db, query) => JSON.parse(sql(db, query));

describe('vehicle library', { timeout: 300000 }, () => {
  let session;
  const data = newDataHome('vehicles');
  let pistons; // as the store lists them, by name
  let id;

  before(async () => {
    session = await launch(data);
    await waitForReady(session);
    await recordCommands(session);
    await openScreen(session, 'Vehicles');
    await waitForText(session, 'main.content', 'Vehicle Library');
    pistons = (await invokeInPage(session, 'list_pistons')).value;
    assert.ok(pistons.length >= 4, 'the seeded pistons');
  });

  after(async () => {
    await endSession(session, data);
  });

  it('starts empty on a fresh install', async () => {
    const text = await textOf(session, 'main.content');
    assert.match(text, /Vehicles \(0\)/i);
    assert.match(text, /No vehicles yet — create one\./);
    assert.equal(await editorHeading(session), null);
    assert.equal(sql(data.db, 'SELECT count(*) FROM vehicles'), '0');
    await saveShot(session, 'vehicles-01-empty');
  });

  it('creates a vehicle with every field group and both shock forms', async () => {
    await clickText(session, '+ New vehicle');
    await waitFor('the editor', async () => (await editorHeading(session)) === 'New vehicle');
    await shootEditor(session, 'vehicles-02-new');

    await setByLabel(session, 'Make', 'Toyota');
    assert.equal(await editorHeading(session), 'Edit vehicle');
    await setByLabel(session, 'Model', 'Tacoma');
    await setByLabel(session, 'Year', '2019');
    await setByLabel(session, 'Wheelbase (in)', '127');
    await setByLabel(session, 'Track F (in)', '63');
    await setByLabel(session, 'Track R (in)', '64');
    await setByLabel(session, 'Front axle', '1150');
    await setByLabel(session, 'Rear axle', '950');
    await setByLabel(session, 'Rear unsprung / corner', '82');

    await clickText(session, 'Guided unsprung estimator…');
    await waitForText(session, 'main.content', /est\. unsprung\/corner/i);
    assert.match(await textOf(session, 'main.content .metric'), /68\.5/);
    await clickText(session, '→ front');
    await waitFor('the estimate applied', async () => (await valuesByLabel(session, 'Front unsprung / corner'))[0] === '68.5');
    assert.match(await textOf(session, 'main.content'), /Sprung\/corner ≈ 507 kg front, 393 kg rear\./);

    await clickText(session, '+ item');
    await setValue(session, 'input[placeholder="name"]', 'winch');
    await setValue(session, 'input[title="kg"]', '40');
    await setValue(session, 'input[title="0 front .. 1 rear"]', '0');
    await setValue(session, 'input[title="-1 left .. 1 right"]', '-0.2');

    await setByLabel(session, 'rock crawl', '2.5', { prefix: true });
    await setByLabel(session, 'technical', '1.5', { prefix: true });
    await setByLabel(session, 'whoops', '0.5', { prefix: true });
    await setByLabel(session, 'desert', '3', { prefix: true });
    await setByLabel(session, 'Driving style', '0.75', { prefix: true });
    await setByLabel(session, 'Tire dia (in)', '35');
    await setByLabel(session, 'Tire psi min', '14');
    await setByLabel(session, 'Tire psi max', '20');

    // Front: second piston, direct ratio; rear: fourth piston, ratio from the angle, one tube.
    await setByLabel(session, 'Piston', pistons[1].id, { index: 0 });
    await setByLabel(session, 'Spring (lbf/in)', '300', { index: 0 });
    await setByLabel(session, 'Stroke (in)', '14', { index: 0 });
    await setByLabel(session, 'Shocks / corner', '2', { index: 0 });
    await setValue(session, 'main.content input[type=number][step="0.05"]:not([title])', '1.7');

    await setByLabel(session, 'Piston', pistons[3].id, { index: 1 });
    await setByLabel(session, 'Spring (lbf/in)', '200', { index: 1 });
    await setByLabel(session, 'Stroke (in)', '16', { index: 1 });
    await setByLabel(session, 'Motion ratio', 'angle', { index: 1 });
    await setValue(session, 'input[title="base wheel/shock geometry"]', '1.1');
    await setValue(session, 'input[title="mount angle (deg)"]', '25');
    await clickText(session, '+ tube', 'button', 1);
    await waitFor('a tube', () => session.execute('return !!document.querySelector(\'input[title="area mm²"]\')'));
    await setValue(session, 'select', 'r', await session.execute(
      `return [...document.querySelectorAll('select')].findIndex((s) => [...s.options].some((o) => o.value === 'r'));`,
    ));
    await setValue(session, 'input[title="area mm²"]', '5.5');
    await setValue(session, 'input[title="open from (frac)"]', '0.25');
    await setValue(session, 'input[title="open to (frac)"]', '0.75');

    const text = await textOf(session, 'main.content');
    assert.match(text, /→ MR 1\.21/);
    assert.match(text, /Bypass tubes \(1\)/);
    assert.match(text, /rock crawl \(2\.5\)/);
    assert.match(text, /Driving style — trail ←→ race \(0\.75\)/);
    await shootEditor(session, 'vehicles-03-filled');

    await clickText(session, 'Save vehicle');
    await waitFor('the editor to close', async () => (await editorHeading(session)) === null);
    await waitForText(session, 'main.content table', 'Toyota Tacoma 2019');
    await saveShot(session, 'vehicles-04-saved');
  });

  it('stored the vehicle in SI and the four corner setups', async () => {
    assert.equal(sql(data.db, 'SELECT count(*) FROM vehicles'), '1');
    const cols = sql(data.db, "SELECT id || '|' || make || '|' || model || '|' || year FROM vehicles").split('|');
    id = cols[0];
    assert.match(id, /^veh-[0-9a-z]+-[0-9a-z]+$/);
    assert.deepEqual(cols.slice(1), ['Toyota', 'Tacoma', '2019']);
    assert.deepEqual(row(data.db, 'SELECT json FROM vehicles'), {
      id,
      make: 'Toyota',
      model: 'Tacoma',
      year: 2019,
      notes: '',
      wheelbase_m: 127 * IN,
      track_front_m: 63 * IN,
      track_rear_m: 64 * IN,
      mass: { AxleSplit: { front_axle_kg: 1150, rear_axle_kg: 950, front_unsprung_kg: 68.5, rear_unsprung_kg: 82 } },
      added_load: [{ name: 'winch', mass_kg: 40, position_fraction: 0, lateral_bias: -0.2 }],
      use_case: {
        terrain: { rock_crawl: 2.5, technical_trail: 1.5, whoops: 0.5, high_speed_desert: 3 },
        driving_style: 0.75,
        tire: { diameter_m: 35 * IN, pressure_kpa_min: (14 * PA_PER_PSI) / 1000, pressure_kpa_max: (20 * PA_PER_PSI) / 1000 },
      },
    });

    const shocks = sql(data.db, "SELECT id || '|' || vehicle_id || '|' || corner FROM shocks ORDER BY rowid").split('\n');
    assert.deepEqual(shocks, ['FrontLeft', 'FrontRight', 'RearLeft', 'RearRight'].map((c) => `${id}:${c}|${id}|${c}`));
    const json = (corner) => sql(data.db, `SELECT json FROM shocks WHERE corner = '${corner}'`);
    assert.equal(json('FrontRight'), json('FrontLeft'));
    assert.equal(json('RearRight'), json('RearLeft'));
    const [p1, p3] = [pistons[1], pistons[3]];
    assert.deepEqual(JSON.parse(json('FrontLeft')), {
      brand: p1.brand,
      series: p1.name,
      shock_type: 'Coilover',
      bore_m: p1.bore_m,
      shaft_m: p1.shaft_m,
      stroke_m: 14 * IN,
      piston_id: p1.id,
      motion_ratio: { Direct: 1.7 },
      spring: { Single: { rate_n_per_m: 300 * N_PER_M_PER_LBF_IN } },
      shocks_per_corner: 2,
      bypass_tubes: [],
    });
    assert.deepEqual(JSON.parse(json('RearLeft')), {
      brand: p3.brand,
      series: p3.name,
      shock_type: 'InternalBypass',
      bore_m: p3.bore_m,
      shaft_m: p3.shaft_m,
      stroke_m: 16 * IN,
      piston_id: p3.id,
      motion_ratio: { Angle: { wheel_to_shock_geom: 1.1, mount_angle_deg: 25 } },
      spring: { Single: { rate_n_per_m: 200 * N_PER_M_PER_LBF_IN } },
      shocks_per_corner: 1,
      bypass_tubes: [{ on_compression: false, area_m2: 5.5e-6, open_from_fraction: 0.25, open_to_fraction: 0.75 }],
    });
  });

  it('edit shows the stored values', async () => {
    await clickInRow(session, 'Toyota Tacoma 2019', 'edit');
    await waitFor('the editor with its forms', async () =>
      (await editorHeading(session)) === 'Edit vehicle' && (await valuesByLabel(session, 'Stroke (in)')).join() === '14,16');
    const values = {};
    for (const label of [
      'Make', 'Model', 'Year', 'Wheelbase (in)', 'Track F (in)', 'Track R (in)', 'Front axle', 'Rear axle',
      'Front unsprung / corner', 'Rear unsprung / corner', 'Tire dia (in)', 'Tire psi min', 'Tire psi max',
      'Piston', 'Spring (lbf/in)', 'Stroke (in)', 'Shocks / corner', 'Motion ratio',
    ]) values[label] = (await valuesByLabel(session, label)).join();
    assert.deepEqual(values, {
      Make: 'Toyota', Model: 'Tacoma', Year: '2019', 'Wheelbase (in)': '127', 'Track F (in)': '63', 'Track R (in)': '64',
      'Front axle': '1150', 'Rear axle': '950', 'Front unsprung / corner': '68.5', 'Rear unsprung / corner': '82',
      'Tire dia (in)': '35', 'Tire psi min': '14', 'Tire psi max': '20',
      Piston: `${pistons[1].id},${pistons[3].id}`, 'Spring (lbf/in)': '300,200', 'Stroke (in)': '14,16',
      'Shocks / corner': '2,1', 'Motion ratio': 'direct,angle',
    });
    const inputs = await session.execute(`
      const v = (css) => [...document.querySelectorAll(css)].map((e) => e.value).join();
      return [v('input[placeholder="name"]'), v('input[title="kg"]'), v('input[title="-1 left .. 1 right"]'),
              v('input[title="area mm²"]'), v('input[title="open to (frac)"]')];`);
    assert.deepEqual(inputs, ['winch', '40', '-0.2', '5.5', '0.75']);
    const text = await textOf(session, 'main.content');
    for (const label of ['rock crawl (2.5)', 'technical (1.5)', 'whoops (0.5)', 'desert (3.0)', 'race (0.75)', '→ MR 1.21']) {
      assert.ok(text.includes(label), label);
    }
    await shootEditor(session, 'vehicles-05-edit');

    // Typed keys: the entry keeps the typed text while focused and shows the
    // whole inch once focus leaves; nothing is stored before Save.
    await typeByLabel(session, 'Wheelbase (in)', '.4');
    assert.deepEqual(await valuesByLabel(session, 'Wheelbase (in)'), ['127.4']);
    await session.execute('document.activeElement.blur(); return true;');
    await waitFor('the whole inch', async () => (await valuesByLabel(session, 'Wheelbase (in)'))[0] === '127');
    assert.equal(row(data.db, 'SELECT json FROM vehicles').wheelbase_m, 127 * IN);
    await clickText(session, 'Cancel');
    await waitFor('the editor to close', async () => (await editorHeading(session)) === null);
  });

  it(`times Save from the click to the editor closing (${SAVES} saves)`, async () => {
    const ms = [];
    for (let i = 0; i < SAVES; ++i) {
      await clickInRow(session, 'Toyota Tacoma', 'edit');
      await waitFor('the editor with its forms', async () =>
        (await editorHeading(session)) === 'Edit vehicle' && (await valuesByLabel(session, 'Stroke (in)')).join() === '14,16');
      await setByLabel(session, 'Year', String(2000 + i));
      ms.push(
        await timeInPage(
          session,
          `[...document.querySelectorAll('button')].find((b) => b.textContent === 'Save vehicle').click();`,
          `return !(${EDITOR_HEADING});`,
        ),
      );
      await waitForText(session, 'main.content table', `Toyota Tacoma ${2000 + i}`);
    }
    // The same six commands straight through the bridge, for how much of Save is the back end's.
    const vehicle = row(data.db, 'SELECT json FROM vehicles');
    const shocks = Object.fromEntries(
      ['FrontLeft', 'FrontRight', 'RearLeft', 'RearRight'].map((c) => [c, row(data.db, `SELECT json FROM shocks WHERE corner = '${c}'`)]),
    );
    const bridgeMs = await session.execute(
      `const [vehicle, shocks, n] = arguments, invoke = window.__VORREL__.invoke, out = [];
       for (let i = 0; i < n; ++i) {
         const t0 = performance.now();
         await invoke('save_vehicle', { vehicle });
         for (const corner of Object.keys(shocks)) await invoke('save_shock', { vehicleId: vehicle.id, corner, shock: shocks[corner] });
         await invoke('list_vehicles', {});
         out.push(performance.now() - t0);
       }
       return out;`,
      [vehicle, shocks, SAVES],
      60000,
    );
    const summary = {
      ...percentiles(ms),
      commands_per_save: 7,
      samples_ms: ms,
      bridge_only: { what: 'save_vehicle, 4 x save_shock, list_vehicles through the bridge, no page', ...percentiles(bridgeMs) },
    };
    reportTiming('vehicles-save', summary);
    assert.equal(sql(data.db, 'SELECT year FROM vehicles'), String(2000 + SAVES - 1));
    assert.equal(sql(data.db, 'SELECT count(*) FROM shocks'), '4');
    // Restore the year for the rows below.
    await clickInRow(session, 'Toyota Tacoma', 'edit');
    await waitFor('the editor', async () => (await valuesByLabel(session, 'Stroke (in)')).join() === '14,16');
    await setByLabel(session, 'Year', '2019');
    await clickText(session, 'Save vehicle');
    await waitForText(session, 'main.content table', 'Toyota Tacoma 2019');
  });

  it('clone adds a vehicle without setups', async () => {
    const shocksBefore = sql(data.db, 'SELECT id || json FROM shocks ORDER BY id');
    await clickInRow(session, 'Toyota Tacoma 2019', 'clone');
    await waitForText(session, 'main.content', /Vehicles \(2\)/i);
    const ids = sql(data.db, 'SELECT id FROM vehicles ORDER BY updated_at DESC').split('\n');
    assert.equal(ids.length, 2);
    assert.match(ids[0], new RegExp(`^${id}-copy-[0-9a-z]+$`));
    const clone = row(data.db, `SELECT json FROM vehicles WHERE id = '${ids[0]}'`);
    const original = row(data.db, `SELECT json FROM vehicles WHERE id = '${id}'`);
    assert.deepEqual(clone, { ...original, id: ids[0], make: 'Toyota (copy)' });
    assert.equal(sql(data.db, 'SELECT id || json FROM shocks ORDER BY id'), shocksBefore);
    assert.equal(await editorHeading(session), null);
    await saveShot(session, 'vehicles-06-cloned');
  });

  it('del removes a vehicle at once; a per-corner vehicle opens no editor', async () => {
    // A vehicle the interface never writes itself, stored through the bridge.
    const original = row(data.db, `SELECT json FROM vehicles WHERE id = '${id}'`);
    const perCorner = {
      ...original,
      id: 'veh-per-corner',
      make: 'Ford',
      model: 'Bronco',
      mass: { PerCorner: [500, 500, 450, 450].map((t) => ({ total_kg: t, unsprung_kg: 70 })) },
    };
    assert.deepEqual(await invokeInPage(session, 'save_vehicle', { vehicle: perCorner }), { ok: true, value: null });

    await clickInRow(session, 'Toyota (copy)', 'del');
    await waitFor('the list without the clone', async () => {
      const t = await textOf(session, 'main.content table');
      return !t.includes('(copy)') && t.includes('Ford Bronco');
    });
    assert.deepEqual(sql(data.db, 'SELECT id FROM vehicles ORDER BY id').split('\n'), [id, 'veh-per-corner'].sort());

    await clickInRow(session, 'Toyota Tacoma 2019', 'edit');
    await waitFor('the editor', async () => (await editorHeading(session)) === 'Edit vehicle');
    await clickInRow(session, 'Ford Bronco', 'edit');
    await waitFor('the editor to hide', async () => (await editorHeading(session)) === null);
    // Once the two shock reads have answered, the panel still stays hidden.
    await waitForAnswers(session, 'the shock reads');
    assert.equal(await editorHeading(session), null);
    await saveShot(session, 'vehicles-07-per-corner');
  });

  it('leaving the screen drops the editor', async () => {
    await clickText(session, '+ New vehicle');
    await waitFor('the editor', async () => (await editorHeading(session)) === 'New vehicle');
    await openScreen(session, 'Valving Session');
    await openScreen(session, 'Vehicles');
    await waitForText(session, 'main.content', 'Vehicle Library');
    assert.equal(await editorHeading(session), null);
  });

  it('shows why a Save was refused and stores nothing', async () => {
    const rows = () => sql(data.db, "SELECT (SELECT group_concat(id || json) FROM vehicles) || '|' || (SELECT group_concat(id || json) FROM shocks)");
    const stored = rows();
    await recordCommands(session);
    const sentNames = async () => (await sentCommands(session)).map((c) => c.name);
    const showMessage = () => session.execute(`const p = ${editorPanel}; p.scrollTop = p.scrollHeight; return true;`);

    await clickText(session, '+ New vehicle');
    await waitFor('the editor', async () => (await editorHeading(session)) === 'New vehicle');
    await setByLabel(session, 'Make', 'Nissan');
    await setByLabel(session, 'Model', 'Frontier');
    await setByLabel(session, 'Year', '99999999999');
    await clickText(session, 'Save vehicle');
    // The back end's own text, as the bridge answers the same vehicle.
    const refused = await waitFor('the refusal', () => alertText(session));
    assert.match(refused, /^invalid args `vehicle` for command `save_vehicle`: .*99999999999/);
    assert.deepEqual(await sentNames(), ['save_vehicle']);
    assert.equal(rows(), stored);
    assert.equal(await editorHeading(session), 'Edit vehicle');
    await showMessage();
    await saveShot(session, 'vehicles-08-refused');

    // 1e308 lbf/in is no number once in N/m: nothing is sent at all.
    await setByLabel(session, 'Year', '2021');
    await setByLabel(session, 'Spring (lbf/in)', '1e308', { index: 1 });
    await clickText(session, 'Save vehicle');
    await waitFor('the entry named', async () => (await alertText(session)) === 'Rear shocks: Spring (lbf/in) is out of range. Nothing was saved.');
    assert.deepEqual(await sentNames(), ['save_vehicle']);
    assert.equal(rows(), stored);
    await showMessage();
    await saveShot(session, 'vehicles-09-out-of-range');

    await setByLabel(session, 'Spring (lbf/in)', '250', { index: 1 });

    // Typed on the keyboard, a decimal comma, a letter O for a zero, a number
    // past a double's range or letters leave the entry an empty value with
    // badInput set: refused as no number, not stored as the 0 an empty entry
    // reads as.
    const typeKeys = async (label, index, text, badInput) => {
      assert.deepEqual(await retypeByLabel(session, label, text, index), badInput ? ['', true] : [text, false], `${label} [${index}] ${text}`);
    };
    const refusedFor = async (entry) => {
      await clickText(session, 'Save vehicle');
      await waitFor(`${entry} named`, async () => (await alertText(session)) === `${entry} is not a number. Nothing was saved.`);
      assert.deepEqual(await sentNames(), ['save_vehicle']);
      assert.equal(rows(), stored);
    };
    await typeKeys('Front axle', 0, '1,150', true);
    await refusedFor('Front axle');
    await session.execute(`document.activeElement.blur(); ${editorPanel}.scrollTop = 0; return true;`);
    await saveShot(session, 'vehicles-10-front-axle-comma');
    await showMessage();
    await saveShot(session, 'vehicles-10-front-axle-comma-refused');
    await typeKeys('Front axle', 0, '1150', false);
    await typeKeys('Year', 0, '2O', true);
    await refusedFor('Year');
    await typeKeys('Year', 0, '2021', false);
    await typeKeys('Spring (lbf/in)', 0, '1e400', true);
    await typeKeys('Wheelbase (in)', 0, '-1e309', true);
    await refusedFor('Wheelbase (in)');
    // The typed text stays in the entry once focus leaves.
    await session.execute(`document.activeElement.blur(); ${editorPanel}.scrollTop = 0; return true;`);
    await saveShot(session, 'vehicles-11-unreadable-wheelbase');
    await typeKeys('Wheelbase (in)', 0, '118', false);
    await refusedFor('Front shocks: Spring (lbf/in)');
    await showMessage();
    await saveShot(session, 'vehicles-12-unreadable-spring');
    await typeKeys('Spring (lbf/in)', 0, '250', false);
    // Letters typed into an emptied entry: its value is empty before and after.
    await typeByLabel(session, 'Stroke (in)', ERASE, 1);
    await typeKeys('Stroke (in)', 1, 'abc', true);
    await refusedFor('Rear shocks: Stroke (in)');
    await typeKeys('Stroke (in)', 1, '16', false);

    await clickText(session, 'Save vehicle');
    await waitFor('the editor to close', async () => (await editorHeading(session)) === null);
    await waitForText(session, 'main.content table', 'Nissan Frontier 2021');
    assert.equal(await alertText(session), null);
    const nissan = sql(data.db, "SELECT id FROM vehicles WHERE make = 'Nissan'");
    assert.equal(sql(data.db, `SELECT count(*) FROM shocks WHERE vehicle_id = '${nissan}'`), '4');
    // What was typed over the refused entries is what was stored.
    const saved = row(data.db, `SELECT json FROM vehicles WHERE id = '${nissan}'`);
    assert.equal(saved.wheelbase_m, 118 * IN);
    assert.equal(saved.mass.AxleSplit.front_axle_kg, 1150);
    assert.equal(saved.year, 2021);
    const setup = (corner) => row(data.db, `SELECT json FROM shocks WHERE id = '${nissan}:${corner}'`);
    assert.deepEqual(setup('FrontLeft').spring, { Single: { rate_n_per_m: 250 * N_PER_M_PER_LBF_IN } });
    assert.equal(setup('RearLeft').stroke_m, 16 * IN);
  });
});
