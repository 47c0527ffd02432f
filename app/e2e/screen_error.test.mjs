// A stored record the session screen draws badly must not take the window
// with it: start-up selects that vehicle again after every start. A truck
// whose front axle is 2e-210 kg (a slip of the keyboard) has a target of
// about 1e-103 lbf, which the chart now draws; and an answer the screen
// cannot draw at all (a target curve without its grid, put in the page's
// way on the bridge) leaves a message in the screen's place, while the
// sidebar and the Vehicles screen work and store the mended value, and the
// next visit draws the screen again, as its own sidebar entry pressed again does.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { storeTrucks, truck } from './garage.mjs';
import { endSession, launch, newDataHome, sql } from './harness.mjs';
import { alertText, clickInRow, clickText, openScreen, retypeByLabel, saveShot, textOf, waitForPanel, waitForText } from './page.mjs';
import { waitFor } from './webdriver.mjs';

const tiny = truck('veh-tiny', 'Ford', 'Raptor');
tiny.mass.AxleSplit.front_axle_kg = 2e-210;
tiny.mass.AxleSplit.front_unsprung_kg = 0;

// From now on the page gets every compute_target answer with its curve's
// grid taken out, until the page is loaded again or mendTargets runs.
const BREAK_TARGETS = `
  window.__breakTargets = true;
  if (!window.__targetIds) {
    window.__targetIds = new Set();
    document.addEventListener('vorrel:invoke', (e) => {
      const m = JSON.parse(e.detail);
      if (m.name === 'compute_target') window.__targetIds.add(m.id);
    });
    // Ahead of the page's own listener on the document.
    window.addEventListener('vorrel:reply', (e) => {
      if (!window.__breakTargets || e.rewritten) return;
      const m = JSON.parse(e.detail);
      if (!window.__targetIds.has(m.id) || !('ok' in m.r)) return;
      e.stopImmediatePropagation();
      m.r.ok.target_curve.grid = null;
      const changed = new CustomEvent('vorrel:reply', { detail: JSON.stringify(m) });
      changed.rewritten = true;
      document.dispatchEvent(changed);
    }, true);
  }
  return true;`;

const drawnLines = (session) => session.execute('return document.querySelectorAll("main.content .recharts-line-curve").length');

describe('a screen that cannot be drawn', { timeout: 300000 }, () => {
  let session;
  const data = newDataHome('screen-error');

  before(async () => {
    session = await launch(data);
    await storeTrucks(session, [{ vehicle: tiny }]);
  });

  after(async () => {
    await endSession(session, data);
  });

  it('draws the target of a vehicle of next to no mass', async () => {
    // Start-up selected the one vehicle: its target is shown and charted.
    await waitForPanel(session, 'Target — corner', true);
    await waitFor('the target curve drawn', async () => (await drawnLines(session)) === 2);
    assert.equal(await alertText(session), null);
    await saveShot(session, 'screen-error-1-tiny-target');
  });

  it('keeps an answer it cannot draw inside the screen, and the next visit draws it again', async () => {
    await session.execute(BREAK_TARGETS);
    // Another corner asks for its target again.
    await clickText(session, 'FR', '.corner-pills .cp');
    const message = await waitFor('the message in the screen', () => alertText(session));
    assert.match(message, /^This screen could not be drawn: .+\. The other screens still work; opening this one again tries again\.$/);
    assert.ok(await textOf(session, 'aside.sidebar'), 'the sidebar is still there');
    await saveShot(session, 'screen-error-2-message');

    // Its own sidebar entry tries again: while the fault lasts, the message
    // comes again (the screen asked for its target anew); mended, the screen.
    const asked = () => session.execute('return window.__targetIds.size;');
    const before = await asked();
    await clickText(session, 'Valving Session', 'aside.sidebar nav button');
    await waitFor('the target asked for again', async () => (await asked()) > before, 30000);
    assert.match(await waitFor('the message again', () => alertText(session), 30000), /^This screen could not be drawn: /);
    await session.execute('window.__breakTargets = false; return true;');
    await clickText(session, 'Valving Session', 'aside.sidebar nav button');
    await waitForPanel(session, 'Target — corner', true, 30000);
    await waitFor('the target curve drawn', async () => (await drawnLines(session)) === 2, 30000);
    assert.equal(await alertText(session), null);
    await saveShot(session, 'screen-error-2-own-entry');
    // Broken again, for another screen and back.
    await session.execute('window.__breakTargets = true; return true;');
    await clickText(session, 'RL', '.corner-pills .cp');
    await waitFor('the message in the screen', () => alertText(session), 30000);

    // The Vehicles screen opens, and the mended front axle is stored.
    await openScreen(session, 'Vehicles');
    await waitForText(session, 'main.content', 'Vehicle Library');
    await clickInRow(session, 'Raptor', 'edit');
    await waitForText(session, 'main.content', /EDIT VEHICLE/i);
    assert.deepEqual(await retypeByLabel(session, 'Front axle', '1150'), ['1150', false]);
    await clickText(session, 'Save vehicle');
    await waitFor('the editor closed', async () => !(await textOf(session, 'main.content')).includes('Save vehicle'));
    const mass = JSON.parse(sql(data.db, "SELECT json_extract(json, '$.mass') FROM vehicles WHERE id = 'veh-tiny'"));
    assert.equal(mass.AxleSplit.front_axle_kg, 1150);

    // With answers it can draw, the next visit draws the screen.
    await session.execute('window.__breakTargets = false; return true;');
    await openScreen(session, 'Valving Session');
    await waitForPanel(session, 'Target — corner', true);
    await waitFor('the target curve drawn', async () => (await drawnLines(session)) === 2);
    assert.equal(await alertText(session), null);
    await saveShot(session, 'screen-error-3-mended');
  });
});
