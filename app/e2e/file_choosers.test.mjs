// The two file choosers by keyboard on the real window: "Import" on Shocks &
// Pistons and "Choose image…" in the graph tracer are reached by Tab, show
// the focus ring, and open their choosers with Enter and with Space. Under
// WebDriver the web view answers a chooser it opens from the driver, which
// has no file to give: the file input hears "cancel", which it hears only
// from a chooser that was shown (a script's click() without a key or a press
// behind it opens none). A picture then chosen loads as before. The same
// calibration file chosen twice in a row imports twice, the second undoing
// a change made in between.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { storeTrucks, truck } from './garage.mjs';
import { ARTIFACTS, endSession, invokeInPage, launch, newDataHome, sql } from './harness.mjs';
import { pressTab } from './layout.mjs';
import { clickText, openScreen, recordCommands, saveShot, sentCommands, waitForPanel, waitForText } from './page.mjs';
import { plotPng } from './plotPicture.mjs';
import { waitFor } from './webdriver.mjs';

const ENTER = '\uE007';
const SPACE = '\uE00D';

describe('file choosers by keyboard', { timeout: 180000 }, () => {
  let session;
  const data = newDataHome('choosers');

  before(async () => {
    session = await launch(data);
    await storeTrucks(session, [{ vehicle: truck('veh-tacoma', 'Toyota', 'Tacoma TRD') }]);
  });
  after(async () => endSession(session, data));

  // Presses Tab from `from` (a button's text) on, up to ten times, until the
  // chooser reading `text` has focus; answers the texts focused on the way.
  async function tabTo(from, text) {
    await session.execute(
      `[...document.querySelectorAll('main.content button')].find((b) => b.textContent.trim() === arguments[0]).focus(); return true;`,
      [from],
    );
    const passed = [];
    for (let i = 0; i < 10 && passed[passed.length - 1] !== text; ++i) {
      const { seen, outOfSight } = await pressTab(session, 'return el.textContent.trim();');
      assert.equal(outOfSight, null);
      passed.push(seen);
    }
    return passed;
  }

  // The chooser's state: focused and showing the ring, with the events its
  // file input heard since `listen`.
  const chooserState = () =>
    session.execute(`const el = document.activeElement, s = getComputedStyle(el);
      return { tag: el.tagName, role: el.getAttribute('role'), ring: el.matches(':focus-visible') && s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) > 0,
               heard: window.__heard };`);
  const listen = () =>
    session.execute(`window.__heard = [];
      const input = document.activeElement.querySelector('input[type=file]');
      for (const type of ['click', 'cancel', 'change']) input.addEventListener(type, () => window.__heard.push(type));
      return true;`);
  const heardAfter = (key, heard) =>
    waitFor(`the chooser opened by ${key === ENTER ? 'Enter' : 'Space'} and answered`, async () => {
      const now = (await chooserState()).heard;
      return now.join() === heard.join() && now;
    });

  async function opensWithBothKeys(name) {
    const state = await chooserState();
    assert.deepEqual([state.tag, state.role, state.ring], ['SPAN', 'button', true]);
    await saveShot(session, `${name}-focused`);
    await listen();
    await session.pressKey(ENTER);
    await heardAfter(ENTER, ['click', 'cancel']);
    await session.pressKey(SPACE);
    await heardAfter(SPACE, ['click', 'cancel', 'click', 'cancel']);
    // A click from a script, with no key or press behind it, opens no chooser.
    await session.execute('document.activeElement.querySelector("input[type=file]").click(); return true;');
    await session.pressKey(SPACE);
    await heardAfter(SPACE, ['click', 'cancel', 'click', 'cancel', 'click', 'click', 'cancel']);
    assert.equal((await chooserState()).tag, 'SPAN', 'the chooser keeps the focus');
  }

  it('"Import" on Shocks & Pistons', async () => {
    await openScreen(session, 'Shocks & Pistons');
    assert.deepEqual(await tabTo('Export calibration', 'Import'), ['Import']);
    await opensWithBothKeys('choosers-import');
    // Nothing was imported: the screen shows no message.
    assert.equal(await session.execute('return document.querySelector("main.content p.warn")?.textContent ?? null'), null);
  });

  it('the same calibration file chosen twice in a row imports twice', async () => {
    const backup = (await invokeInPage(session, 'export_calibration')).value;
    const file = join(ARTIFACTS(), 'choosers-calibration.json');
    writeFileSync(file, JSON.stringify(backup, null, 2));
    const king = backup.pistons.find((p) => p.id === 'king-3.5');
    const stateOf = () => sql(data.db, "SELECT calibration_state || ' ' || backing_runs FROM pistons WHERE id = 'king-3.5'");
    await openScreen(session, 'Shocks & Pistons');
    await recordCommands(session);
    // Through the page's file input, as the chooser sets it: the web view
    // tells the page of a choice only when the input held another file.
    const choose = async () => session.sendKeys(await session.find('main.content input[type=file]'), file);
    const imports = () => sentCommands(session).then((sent) => sent.filter((c) => c.name === 'import_calibration').length);
    await choose();
    await waitFor('the first import', async () => (await imports()) === 1);
    await waitForText(session, 'main.content .warn', `Imported ${backup.pistons.length} piston calibrations.`);
    // A change made since (as the dyno loop makes one), undone by the same file again.
    assert.equal((await invokeInPage(session, 'save_piston', { piston: { ...king, calibration_state: 'calibrated', backing_runs: 3 } })).ok, true);
    assert.equal(stateOf(), 'calibrated 3');
    await choose();
    await waitFor('the second import', async () => (await imports()) === 2);
    await waitFor('the piston as the file has it', () => stateOf() === `${king.calibration_state} ${king.backing_runs}`);
  });

  it('"Choose image…" in the graph tracer, which then takes a picture', async () => {
    const picture = join(ARTIFACTS(), 'choosers-plot.png');
    writeFileSync(picture, plotPng());
    await openScreen(session, 'Valving Session');
    await waitForPanel(session, 'Target — corner');
    await clickText(session, 'Suggest stack');
    await waitForPanel(session, 'Suggested stack (buildable)', true, 60000);
    await clickText(session, 'Trace from image…');
    await waitForPanel(session, 'Trace from graph image');
    assert.deepEqual(await tabTo('close', 'Choose image…'), ['Choose image…']);
    await opensWithBothKeys('choosers-tracer');
    await session.sendKeys(await session.find('main.content input[type=file]'), picture);
    await waitFor('the picture on the canvas', () => session.execute('return !!document.querySelector("main.content canvas")'));
  });
});
