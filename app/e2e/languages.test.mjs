// The app on a German and on a French desktop (LANG and LC_ALL set): every
// number entry reads and shows numbers as on an English one (a point is the
// decimal mark, a comma is not read), and pasted dyno rows written with
// decimal commas are refused with nothing stored, where rows with points
// import. Checked against the database file.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { DYNO_ROWS, storeTrucks, truck } from './garage.mjs';
import { endSession, launch, newDataHome, sql } from './harness.mjs';
import {
  alertText,
  clickInRow,
  clickText,
  entryState,
  messageIn,
  openScreen,
  recordCommands,
  retypeByLabel,
  saveShot,
  scrollToPanel,
  sentCommands,
  setValue,
  waitForAnswers,
  waitForPanel,
  waitForText,
} from './page.mjs';
import { waitFor } from './webdriver.mjs';
import { clearSelection, selectionText } from './x11.mjs';

const available = execFileSync('locale', ['-a'], { encoding: 'utf8' }).split('\n');
const frontAxle = (db) => JSON.parse(sql(db, "SELECT json_extract(json, '$.mass') FROM vehicles")).AxleSplit.front_axle_kg;

// What the entry shows once focus has left it, read off the X selection:
// the page itself only ever sees an entry's canonical value.
async function shownIn(session, label) {
  await clearSelection();
  await session.execute(
    `const el = [...document.querySelectorAll('label')].find((l) => l.textContent.trim() === arguments[0]).control;
     el.blur(); el.focus(); el.select(); return true;`,
    [label],
  );
  return waitFor(`the text of ${label} selected`, () => selectionText(), 60000, 50);
}

for (const [lang, name] of [['de_DE.UTF-8', 'German'], ['fr_FR.UTF-8', 'French']]) {
  describe(`a ${name} desktop`, { timeout: 300000 }, () => {
    let session;
    const data = newDataHome(`lang-${lang.slice(0, 2)}`);

    before(async () => {
      assert.ok(available.includes(lang.replace('UTF-8', 'utf8')), `the ${lang} locale is generated (tools/install-deps.sh)`);
      session = await launch(data, undefined, { LANG: lang, LC_ALL: lang });
      const pid = readFileSync(data.pidFile, 'utf8').trim();
      assert.match(readFileSync(`/proc/${pid}/environ`, 'latin1'), new RegExp(`(^|\\0)LC_ALL=${lang}\\0`));
      await storeTrucks(session, [{ vehicle: truck('veh-lang', 'Toyota', 'Tacoma') }]);
    });

    after(async () => {
      await endSession(session, data);
    });

    it('reads "912,5" as no number and "912.5" as 912.5, and shows "912.5"', async () => {
      await openScreen(session, 'Vehicles');
      await clickInRow(session, 'Tacoma', 'edit');
      await waitForText(session, 'main.content', /EDIT VEHICLE/i);
      await recordCommands(session);

      assert.deepEqual(await retypeByLabel(session, 'Front axle', '912,5'), ['', true]);
      await clickText(session, 'Save vehicle');
      await waitFor('the entry named', async () => (await alertText(session)) === 'Front axle is not a number. Nothing was saved.');
      assert.deepEqual(await sentCommands(session), []);
      assert.equal(frontAxle(data.db), 1150);

      // A point is the decimal mark, and "1.000" is one, as in English.
      assert.deepEqual(await retypeByLabel(session, 'Front axle', '1.000'), ['1.000', false]);
      assert.equal(await shownIn(session, 'Front axle'), '1');
      assert.deepEqual(await retypeByLabel(session, 'Front axle', '912.5'), ['912.5', false]);
      assert.equal(await shownIn(session, 'Front axle'), '912.5');
      await saveShot(session, `languages-${lang.slice(0, 2)}-1-front-axle`);
      await clickText(session, 'Save vehicle');
      await waitForAnswers(session, 'the save');
      assert.equal(frontAxle(data.db), 912.5);
      assert.equal(await alertText(session), null);
      // Shown again in the editor as stored.
      await clickInRow(session, 'Tacoma', 'edit');
      await waitForText(session, 'main.content', /EDIT VEHICLE/i);
      assert.deepEqual(await entryState(session, 'Front axle'), ['912.5', false]);
      assert.equal(await shownIn(session, 'Front axle'), '912.5');
    });

    it('refuses pasted rows with decimal commas, stores no run, and then imports rows with points', async () => {
      await openScreen(session, 'Valving Session');
      await waitForPanel(session, 'Target — corner', true);
      await clickText(session, 'Suggest stack');
      await waitForPanel(session, 'Suggested stack (buildable)', true, 60000);
      await recordCommands(session);

      // As a German or French spreadsheet copies them: semicolons, then tabs.
      for (const rows of ['1,5;95,2;140,8\n3,0;200,5;300,1\n10,0;610,0;980,0', '1,5\t95,2\t140,8\n3,0\t200,5\t300,1']) {
        await setValue(session, 'textarea', rows);
        await clickText(session, 'Import & correct');
        const line = rows.split('\n')[0];
        const refusal = `Decimal commas are not read; decimals take a point (line 1: "${line}").`;
        const shown = await waitFor('the refusal in the dyno panel', () => messageIn(session, 'Dyno import', refusal));
        assert.match(shown.before, /Import & correct/, 'under the buttons');
        assert.deepEqual(await sentCommands(session), []);
        assert.equal(sql(data.db, 'SELECT count(*) FROM dyno_runs'), '0');
      }
      await scrollToPanel(session, 'Dyno import');
      await saveShot(session, `languages-${lang.slice(0, 2)}-2-paste-refused`);

      await setValue(session, 'textarea', DYNO_ROWS);
      await clickText(session, 'Import & correct');
      await waitForPanel(session, 'Correction', true, 60000);
      assert.equal(sql(data.db, 'SELECT count(*) FROM dyno_runs'), '1');
      const run = JSON.parse(sql(data.db, 'SELECT json FROM dyno_runs'));
      // 130 lbf at 1 in/s, the first row, as written.
      assert.ok(Math.abs(run.curve.compression_n[0] - 130 * 4.4482216152605) < 1e-6, JSON.stringify(run.curve.compression_n));
      await saveShot(session, `languages-${lang.slice(0, 2)}-3-imported`);
    });
  });
}
