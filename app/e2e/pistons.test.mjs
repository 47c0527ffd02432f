// Shocks & Pistons on the real window: the seeded pistons, the calibration
// backup saved through the window's download into the session's own
// download directory, and files chosen through the page's file input.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { downloadSaved, endSession, launch, newDataHome, sql } from './harness.mjs';
import { clickText, openScreen, saveShot, waitForReady, waitForText } from './page.mjs';
import { waitFor } from './webdriver.mjs';

const rowsOf = (session) =>
  session.execute(`return [...document.querySelectorAll('main.content tbody tr')].map((tr) =>
    [...tr.children].map((td) => td.innerText.trim()).concat(tr.querySelector('.badge')?.className ?? ''))`);

describe('Shocks & Pistons', { timeout: 180000 }, () => {
  let session;
  const data = newDataHome('pistons');
  const exported = join(data.downloads, 'vorrel-calibration.json');

  before(async () => {
    session = await launch(data);
    await waitForReady(session);
    await openScreen(session, 'Shocks & Pistons');
  });
  after(async () => endSession(session, data));

  // The import chooses through the page's hidden file input, as the chooser would.
  const choose = async (path) => session.sendKeys(await session.find('main.content input[type=file]'), path);

  it('lists the six seeded pistons by name with their badges', async () => {
    const rows = await waitFor('six rows', async () => {
      const r = await rowsOf(session);
      return r.length === 6 && r;
    });
    assert.deepEqual(rows.map((r) => r[0]), sql(data.db, 'SELECT name FROM pistons ORDER BY name').split('\n'));
    const king = rows.find((r) => r[0] === 'King 2.5');
    assert.deepEqual(king, ['King 2.5', 'King', '2.50″', '0.875″', '8', 'theoretical', '0', '1.00', '1.00', '1.00', '0 kPa', 'badge theoretical']);
    for (const r of rows) assert.equal(r[11], 'badge theoretical', r[0]);
    await saveShot(session, 'pistons-seeded');
  });

  it('saves the export as vorrel-calibration.json in the download directory, never over an older one', async () => {
    await clickText(session, 'Export calibration');
    await waitForText(session, 'main.content .warn', 'Exported calibration backup.');
    const text = await waitFor('the saved file', () => readFileSync(exported, 'utf8'));
    const backup = JSON.parse(text);
    assert.equal(backup.version, 1);
    assert.equal(backup.pistons.length, 6);
    // Two spaces per level, one member a line, no final line break.
    assert.equal(text, JSON.stringify(backup, null, 2));
    assert.match(text, /^\{\n {2}"version": 1,\n {2}"pistons": \[\n {4}\{\n {6}"backing_runs": 0,/);
    assert.ok(!text.endsWith('\n'));
    await downloadSaved(data, exported);

    await clickText(session, 'Export calibration');
    const second = join(data.downloads, 'vorrel-calibration (1).json');
    await waitFor('the second file', () => readFileSync(second, 'utf8') === text);
    await downloadSaved(data, second);
    assert.deepEqual(readdirSync(data.downloads).sort(), ['vorrel-calibration (1).json', 'vorrel-calibration.json']);
    await saveShot(session, 'pistons-exported');
  });

  it('imports the saved file back and the table is unchanged', async () => {
    const before = await rowsOf(session);
    const stored = () => sql(data.db, 'SELECT json FROM pistons ORDER BY id').split('\n').map((j) => JSON.parse(j));
    const values = stored();
    await choose(exported);
    await waitForText(session, 'main.content .warn', 'Imported 6 piston calibrations.');
    assert.deepEqual(await rowsOf(session), before);
    // Stored again with the same values (their members now sorted by key).
    assert.deepEqual(stored(), values);
    assert.match(sql(data.db, "SELECT json FROM pistons WHERE id = 'king-2.5'"), /^\{"backing_runs":0,"bleed_area_max_m2":/);
  });

  it('imports an edited backup, which the table then shows', async () => {
    const backup = JSON.parse(readFileSync(exported, 'utf8'));
    const fox = backup.pistons.find((p) => p.id === 'fox-3.0');
    Object.assign(fox, { calibration_state: 'calibrated', backing_runs: 3 });
    fox.calibration.area_scale = 1.104;
    fox.calibration.stack_lift_offset_pa = -12400;
    const edited = join(data.downloads, '..', 'edited-calibration.json');
    writeFileSync(edited, JSON.stringify(backup, null, 2));
    await choose(edited);
    await waitForText(session, 'main.content .warn', 'Imported 6 piston calibrations.');
    const row = await waitFor('the calibrated row', async () => (await rowsOf(session)).find((r) => r[0] === 'Fox 3.0' && r[6] === '3'));
    assert.deepEqual(row.slice(5), ['calibrated', '3', '1.10', '1.00', '1.00', '-12 kPa', 'badge calibrated']);
    assert.equal(sql(data.db, "SELECT calibration_state || ' ' || backing_runs FROM pistons WHERE id = 'fox-3.0'"), 'calibrated 3');
    await saveShot(session, 'pistons-imported');
  });

  it('reports a file that is not JSON and keeps the table', async () => {
    const before = await rowsOf(session);
    const notJson = join(data.downloads, '..', 'notes.txt');
    writeFileSync(notJson, 'front 2.5 coilover, 150 psi\n');
    await choose(notJson);
    const message = await waitForText(session, 'main.content .warn', 'Import failed: ');
    assert.match(message, /^Import failed: SyntaxError: JSON Parse error: .+/);
    assert.deepEqual(await rowsOf(session), before);
    await saveShot(session, 'pistons-import-failed');
  });
});
