// A double click at ordinary speed on the real window, two presses 150 ms
// apart through the driver's pointer: the buttons that delete, clone or
// store act on the first press alone, while the second lands on whatever
// has moved under the pointer by then. Two single clicks further apart
// than the double-click time, and Enter on a focused button, act each time.
// Checked against the database file.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { DYNO_ROWS, storeTrucks, truck } from './garage.mjs';
import { endSession, launch, newDataHome, sql } from './harness.mjs';
import { boxOf, clickText, openScreen, recordCommands, saveShot, setValue, waitForAnswers, waitForEnabled, waitForPanel } from './page.mjs';
import { waitFor } from './webdriver.mjs';

const DOUBLE_CLICK_PAUSE_MS = 150;
// The desktop's double-click time for this session, 400 ms by default. The
// web view counts the driver's presses by when it handles them, not by when
// they were sent, so a window held up (a command running, a busy machine)
// between the two presses would see two single clicks; the longer time
// leaves that room.
const DOUBLE_CLICK_TIME_MS = 2000;
// Past the double-click time.
const SINGLE_CLICK_GAP_MS = DOUBLE_CLICK_TIME_MS + 500;
const ENTER = '\uE007';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Trucks stored last list first; the Valving Session tunes the first stored,
// which stays at the foot of the list while the rows above it go.
const TRUCKS = [
  truck('veh-tundra', 'Toyota', 'Tundra'),
  truck('veh-ranger', 'Ford', 'Ranger'),
  truck('veh-gladiator', 'Jeep', 'Gladiator'),
  truck('veh-colorado', 'Chevrolet', 'Colorado'),
  truck('veh-hilux', 'Toyota', 'Hilux'),
  truck('veh-raptor', 'Ford', 'Raptor'),
];

describe('one double click acts once', { timeout: 300000 }, () => {
  let session;
  const data = newDataHome('double-click');
  mkdirSync(join(data.config, 'gtk-3.0'), { recursive: true });
  writeFileSync(join(data.config, 'gtk-3.0', 'settings.ini'), `[Settings]\ngtk-double-click-time=${DOUBLE_CLICK_TIME_MS}\n`);

  const rows = () => session.execute("return [...document.querySelectorAll('main.content tbody tr')].map((r) => r.innerText.trim())");
  const storedVehicles = () => sql(data.db, 'SELECT count(*) FROM vehicles');
  // Waits until the list no longer shows `from` rows and every command the
  // presses sent has its answer, so that a second action shows by then;
  // answers the rows.
  const listSettles = async (from) => {
    await waitFor(`a change from ${from} rows`, async () => (await rows()).length !== from);
    await waitForAnswers(session, 'the answers to the presses');
    return rows();
  };
  const counts = () => ({
    runs: sql(data.db, 'SELECT count(*) FROM dyno_runs'),
    sessions: sql(data.db, 'SELECT count(*) FROM sessions'),
    corrections: sql(data.db, 'SELECT count(*) FROM corrections'),
    pistonRuns: sql(data.db, "SELECT backing_runs FROM pistons WHERE id = 'king-2.5'"),
  });
  const after1 = (c, n) => ({
    runs: String(Number(c.runs) + n),
    sessions: String(Number(c.sessions) + n),
    corrections: String(Number(c.corrections) + n),
    pistonRuns: String(Number(c.pistonRuns) + n),
  });

  before(async () => {
    session = await launch(data);
    await storeTrucks(session, TRUCKS.map((vehicle) => ({ vehicle })));
    await recordCommands(session);
  });
  after(async () => endSession(session, data));

  it('Vehicles: "del" and "clone" act once per double click, each single click and Enter act', async () => {
    await openScreen(session, 'Vehicles');
    await waitFor('the six trucks', async () => (await rows()).length === 6);
    const listed = await rows();
    assert.match(listed[0], /^Ford Raptor/);

    // The second vehicle's "del" double-clicked: the third moves up under the pointer and stays.
    const del = await boxOf(session, 'main.content tbody button', 'del', { index: 1, block: 'center' });
    await session.pressTwiceAt(del.x, del.y, DOUBLE_CLICK_PAUSE_MS);
    assert.deepEqual(await listSettles(6), listed.filter((_, i) => i !== 1));
    assert.equal(sql(data.db, "SELECT count(*) FROM vehicles WHERE id = 'veh-hilux'"), '0');
    assert.equal(storedVehicles(), '5');

    // "clone" double-clicked: one copy at the top, not a copy of the copy.
    const clone = await boxOf(session, 'main.content tbody button', 'clone', { index: 0, block: 'center' });
    await session.pressTwiceAt(clone.x, clone.y, DOUBLE_CLICK_PAUSE_MS);
    const cloned = await listSettles(5);
    assert.match(cloned[0], /^Ford \(copy\) Raptor/);
    assert.equal(cloned.filter((r) => r.includes('(copy)')).length, 1, cloned.join('\n'));
    assert.equal(sql(data.db, "SELECT count(*) FROM vehicles WHERE json_extract(json, '$.make') LIKE '%(copy)%'"), '1');
    await saveShot(session, 'double-click-01-vehicles');

    // Two single clicks at one place, past the double-click time apart and
    // after the presses on "clone": the row under the pointer each time.
    const [, second, third] = cloned;
    const at = await boxOf(session, 'main.content tbody button', 'del', { index: 1, block: 'center' });
    await sleep(SINGLE_CLICK_GAP_MS);
    await session.clickAt(at.x, at.y);
    await listSettles(6);
    await sleep(SINGLE_CLICK_GAP_MS);
    await session.clickAt(at.x, at.y);
    const left = await listSettles(5);
    assert.deepEqual(left, cloned.filter((r) => r !== second && r !== third));
    assert.equal(storedVehicles(), '4');

    // Enter on a focused "del" (a press counted 0): one vehicle goes.
    await session.execute(
      "[...document.querySelectorAll('main.content tbody button')].filter((b) => b.textContent.trim() === 'del')[0].focus(); return true;",
    );
    await session.pressKey(ENTER);
    assert.deepEqual(await listSettles(4), left.slice(1));
    assert.equal(storedVehicles(), '3');
  });

  it('Valving Session: a double click on "Import & correct" or "Simulate run (demo)" stores one run', async () => {
    await openScreen(session, 'Valving Session');
    await setValue(session, 'main.content > div > .spread:first-child select', 'veh-tundra');
    await waitForPanel(session, 'Target — corner');
    await clickText(session, 'Suggest stack');
    await waitForPanel(session, 'Suggested stack (buildable)', true, 60000);
    await setValue(session, 'textarea', DYNO_ROWS);

    // Waits for the stored counts and for the answers to every press, by
    // when a later run would be stored too; then lets the double-click time
    // pass before the next press.
    const storedAs = async (expected) => {
      await waitFor(`${expected.runs} runs`, () => Number(counts().runs) >= Number(expected.runs), 60000);
      await waitForAnswers(session, 'the answers to the presses', 60000);
      assert.deepEqual(counts(), expected);
      await sleep(SINGLE_CLICK_GAP_MS);
    };

    const before = counts();
    assert.deepEqual(before, { runs: '0', sessions: '0', corrections: '0', pistonRuns: '0' });
    const importAt = await boxOf(session, 'main.content button', 'Import & correct', { block: 'center' });
    await session.pressTwiceAt(importAt.x, importAt.y, DOUBLE_CLICK_PAUSE_MS);
    await storedAs(after1(before, 1));
    await waitForPanel(session, 'Correction');

    await waitForEnabled(session, 'Simulate run (demo)');
    const simulateAt = await boxOf(session, 'main.content button', 'Simulate run (demo)', { block: 'center' });
    await session.pressTwiceAt(simulateAt.x, simulateAt.y, DOUBLE_CLICK_PAUSE_MS);
    await storedAs(after1(before, 2));
    await saveShot(session, 'double-click-02-session');

    // Two single clicks past the double-click time apart: two runs.
    await waitForEnabled(session, 'Simulate run (demo)');
    const again = await boxOf(session, 'main.content button', 'Simulate run (demo)', { block: 'center' });
    await session.clickAt(again.x, again.y);
    await waitFor('the third run', () => counts().runs === '3', 60000);
    await sleep(SINGLE_CLICK_GAP_MS);
    await waitForEnabled(session, 'Simulate run (demo)');
    const still = await boxOf(session, 'main.content button', 'Simulate run (demo)');
    await session.clickAt(still.x, still.y);
    await storedAs(after1(before, 4));
    // One convergence figure per stored run.
    const figures = await session.execute(
      "return [...document.querySelectorAll('main.content .metric .k')].filter((k) => /^run \\d+ rms/.test(k.textContent)).length",
    );
    assert.equal(figures, 4);
  });

  it('Stack Builder: a shim line\'s "✕" double-clicked removes one line', async () => {
    await openScreen(session, 'Stack Builder');
    const LINES = "return document.querySelectorAll('main.content [data-side=compression] .stack-line:not(.hint)').length";
    await waitFor('the compression lines', () => session.execute(LINES));
    await clickText(session, '+ shim');
    await clickText(session, '+ shim');
    const lines = await session.execute(LINES);
    assert.ok(lines >= 3, `${lines} lines`);
    const x = await boxOf(session, 'main.content [data-side=compression] button', '✕', { index: 0, block: 'center' });
    await session.pressTwiceAt(x.x, x.y, DOUBLE_CLICK_PAUSE_MS);
    await waitFor('a line removed', async () => (await session.execute(LINES)) < lines);
    await sleep(500);
    assert.equal(await session.execute(LINES), lines - 1);
    await saveShot(session, 'double-click-03-builder');
  });
});
