// Where messages appear, in a 1280 × 720 window with real clicks: a
// refusal shows beside the control pressed and in view, and the control
// stays under the pointer as a message comes or goes above it (the screen's
// error place, or a message in the control's own panel). A refusal that
// names an entry goes once the entry reads. Positions are measured in the
// page with getBoundingClientRect(); what is stored is read from the
// database file.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { DYNO_ROWS, storeTrucks, truck } from './garage.mjs';
import { ARTIFACTS, endSession, launch, newDataHome, sql } from './harness.mjs';
import {
  alertText,
  boxOf,
  clickText,
  entryState,
  ERASE,
  messageIn,
  openScreen,
  recordCommands,
  retypeByLabel,
  saveShot,
  sentCommands,
  setValue,
  waitForPanel,
} from './page.mjs';
import { COMP, PLOT, pictureX, pictureY, plotPng } from './plotPicture.mjs';
import { BUILD, chooseThePicture, onScreen, placeReference } from './tracerPage.mjs';
import { waitFor } from './webdriver.mjs';

const WIDTH = 1280;
const HEIGHT = 720;
const GAS = 'Gas / IFP (psi)';
const GAS_REFUSED = 'Gas / IFP (psi) is not a number.';
// How far a pressed button may move, and a typed entry.
const BUTTON_SLACK_PX = 4;
const ENTRY_SLACK_PX = 2;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const DOUBLE_CLICK_TIME_MS = 500;

// Scrolls the page (main.content) so that the bottom of the button's row
// of buttons lies `gap` pixels above the window's bottom edge, or as near as
// the page allows; a gap of null scrolls the page to its end. Answers the
// button's box.
async function placeButton(session, text, gap) {
  await session.execute(
    `const [text, gap] = arguments;
     const main = document.querySelector('main.content');
     const b = [...main.querySelectorAll('button')].find((e) => e.textContent.trim() === text);
     const row = b.closest('.row') ?? b;
     main.scrollTop = gap === null ? main.scrollHeight : main.scrollTop + row.getBoundingClientRect().bottom - (innerHeight - gap);
     return true;`,
    [text, gap],
  );
  return boxOf(session, 'main.content button', text);
}

const inWindow = (box) => box.top >= 0 && box.bottom <= HEIGHT && box.left >= 0 && box.right <= WIDTH;
const moved = (before, after) => Math.abs(after.top - before.top);

describe('messages where the user acts, at 1280 × 720', { timeout: 300000 }, () => {
  let session;
  const data = newDataHome('messages');
  let picture;

  before(async () => {
    picture = join(ARTIFACTS(), 'messages-plot.png');
    writeFileSync(picture, plotPng());
    session = await launch(data);
    assert.deepEqual(await session.resizeWindow(WIDTH, HEIGHT), [WIDTH, HEIGHT]);
    await storeTrucks(session, [{ vehicle: truck('veh-tacoma', 'Toyota', 'Tacoma TRD') }]);
  });
  after(async () => endSession(session, data));

  it('Valving Session: the dyno panel says why it refused, under the button pressed, which stays put', async () => {
    await waitForPanel(session, 'Target — corner');
    await clickText(session, 'Suggest stack');
    await waitForPanel(session, 'Suggested stack (buildable)', true, 60000);
    await setValue(session, 'textarea', DYNO_ROWS);
    await recordCommands(session);

    for (const button of ['Import & correct', 'Simulate run (demo)']) {
      assert.deepEqual(await retypeByLabel(session, GAS, '0.2O'), ['', true], button);
      // The buttons near the window's bottom edge, with room below for one line.
      const at = await placeButton(session, button, 40);
      assert.ok(at.bottom <= HEIGHT - 40 && at.top > HEIGHT / 2, JSON.stringify(at));
      await session.clickAt(at.x, at.y);
      const shown = await waitFor(`the refusal under "${button}"`, () => messageIn(session, 'Dyno import', GAS_REFUSED));
      const now = await boxOf(session, 'main.content button', button);
      assert.ok(moved(at, now) <= BUTTON_SLACK_PX, `${button} moved from ${at.top} to ${now.top}`);
      assert.ok(inWindow(shown), JSON.stringify(shown));
      assert.match(shown.before, /Import & correct/);
      assert.equal(await alertText(session), GAS_REFUSED);
      await saveShot(session, `messages-01-${button === 'Import & correct' ? 'import' : 'simulate'}-refused`);

      // Readable again: both copies go at that edit, before any press.
      assert.deepEqual(await retypeByLabel(session, GAS, '150'), ['150', false]);
      assert.equal(await alertText(session), null);
      assert.equal(await messageIn(session, 'Dyno import', GAS_REFUSED), null);
    }
    await sleep(300);
    assert.deepEqual(await sentCommands(session), []);
    assert.equal(sql(data.db, 'SELECT count(*) FROM dyno_runs'), '0');
  });

  it('Valving Session: the tracer\'s Build stays put as its refusal and the error place appear; mended, it stores the run', async () => {
    const box = await chooseThePicture(session, picture);
    const ref = (button, value, x, y) => placeReference(session, box, button, value, [x, y]);
    await ref('X ref 1 (in/s)', 5, pictureX(5), PLOT.bottom);
    await ref('X ref 2 (in/s)', 25, pictureX(25), PLOT.bottom);
    await ref('Y ref 1 (lbf)', -1000, PLOT.left, pictureY(-1000));
    await ref('Y ref 2 (lbf)', 1000, PLOT.left, pictureY(1000));
    await clickText(session, 'Trace compression (0)');
    for (const [ips, lbf] of COMP.slice(1, 4)) await session.clickAt(...onScreen(box, pictureX(ips), pictureY(lbf)));

    assert.deepEqual(await retypeByLabel(session, GAS, '0.2O'), ['', true]);
    // Scrolled as high as the page allows: the message and the error place
    // both appear above Build (84 px together at the first refusal).
    const at = await placeButton(session, BUILD, null);
    await session.clickAt(at.x, at.y);
    const shown = await waitFor('the refusal above Build', () => messageIn(session, 'Trace from graph image', GAS_REFUSED));
    const now = await boxOf(session, 'main.content button', BUILD);
    assert.ok(moved(at, now) <= BUTTON_SLACK_PX, `Build moved from ${at.top} to ${now.top}`);
    assert.ok(inWindow(shown), JSON.stringify(shown));
    assert.equal(shown.after, BUILD);
    assert.equal(await alertText(session), GAS_REFUSED);
    await saveShot(session, 'messages-02-build-refused');

    // Gas retyped as 150: both copies of the refusal go; Build then stores the run.
    assert.deepEqual(await retypeByLabel(session, GAS, '150'), ['150', false]);
    assert.equal(await alertText(session), null);
    assert.equal(await messageIn(session, 'Trace from graph image', GAS_REFUSED), null);
    const again = await placeButton(session, BUILD, null);
    // Past the desktop's double-click time since the press at this place.
    await sleep(DOUBLE_CLICK_TIME_MS);
    await session.clickAt(again.x, again.y);
    await waitForPanel(session, 'Correction', true, 60000);
    assert.equal(sql(data.db, 'SELECT count(*) FROM dyno_runs'), '1');
    assert.equal(sql(data.db, "SELECT json_extract(json, '$.gas_pressure_pa') FROM dyno_runs"), String(150 * 6894.757293168));
  });

  it('Stack Builder: the line under the chart moves no entry; ✕ keeps the text typed in the line below', async () => {
    await openScreen(session, 'Stack Builder');
    await waitFor('the first curve', () => session.execute("return !!document.querySelector('main.content .recharts-line-curve')"));
    const ENTRIES = "main.content input[type=number]";
    const tops = () => session.execute(`return [...document.querySelectorAll(${JSON.stringify(ENTRIES)})].map((e) => e.getBoundingClientRect().top)`);
    const THK = 'main.content [data-side=compression] input[aria-label*=" thk ("]';

    // An O typed after the thickness: the entry typed in and every other stay.
    const before = await tops();
    const thk = (await session.findAll(THK))[0];
    await session.sendKeys(thk, 'O');
    await waitFor('the line under the chart', async () => (await alertText(session)) === 'compression shim 1 thk is not a number.');
    const during = await tops();
    during.forEach((t, i) => assert.ok(Math.abs(t - before[i]) <= ENTRY_SLACK_PX, `entry ${i} moved from ${before[i]} to ${t}`));
    await saveShot(session, 'messages-03-builder-line');
    await session.sendKeys(thk, '\uE003');
    await waitFor('the line to go', async () => (await alertText(session)) === null);
    (await tops()).forEach((t, i) => assert.ok(Math.abs(t - before[i]) <= ENTRY_SLACK_PX, `entry ${i} moved back to ${t}`));

    // "abc" in shim 2's thickness, then ✕ on shim 1: that entry, now the
    // first line's, still holds the typed text the browser cannot read.
    const second = (await session.findAll(THK))[1];
    await session.sendKeys(second, `${ERASE}abc`);
    await session.execute(`document.querySelectorAll(${JSON.stringify(THK)})[1].dataset.typed = 'abc'; return true;`);
    await waitFor('the line naming shim 2', async () => (await alertText(session)) === 'compression shim 2 thk is not a number.');
    const x = await boxOf(session, 'main.content [data-side=compression] button', '✕', { index: 0 });
    await session.clickAt(x.x, x.y);
    await waitFor('one line left', async () => (await session.findAll(THK)).length === 1);
    assert.equal(await alertText(session), 'compression shim 1 thk is not a number.');
    assert.deepEqual(
      await session.execute(`const e = document.querySelector(${JSON.stringify(THK)}); return [e.dataset.typed ?? null, e.validity.badInput];`),
      ['abc', true],
    );
    await saveShot(session, 'messages-04-builder-removed-line');
  });

  it('Vehicles: two entries that cannot be read are named in screen order, and the refusal is seen whole beside Save', async () => {
    await openScreen(session, 'Vehicles');
    await clickText(session, '+ New vehicle');
    await waitFor('the editor', () => session.execute("return [...document.querySelectorAll('button')].some((b) => b.textContent === 'Save vehicle')"));
    // Spring is in the row above Stroke; the record keeps the stroke first.
    assert.deepEqual(await retypeByLabel(session, 'Stroke (in)', '2O'), ['', true]);
    assert.deepEqual(await retypeByLabel(session, 'Spring (lbf/in)', '2O'), ['', true]);
    assert.deepEqual(await entryState(session, 'Stroke (in)'), ['', true]);

    // The editor scrolled so that Save vehicle sits at its visible bottom.
    const editor = `document.querySelector('main.content .grid2 > .panel:nth-child(2)')`;
    await session.execute(`const p = ${editor}; p.scrollTop = p.scrollHeight; return true;`);
    const at = await boxOf(session, 'main.content button', 'Save vehicle');
    await session.clickAt(at.x, at.y);
    const refused = 'Front shocks: Spring (lbf/in) is not a number. Nothing was saved.';
    await waitFor('the refusal', async () => (await alertText(session)) === refused);
    const place = await session.execute(`const p = ${editor}.getBoundingClientRect();
      const m = ${editor}.querySelector('[role=alert]').getBoundingClientRect();
      const s = [...${editor}.querySelectorAll('button')].find((b) => b.textContent === 'Save vehicle').getBoundingClientRect();
      return { editor: [p.top, p.bottom], message: [m.top, m.bottom], save: [s.top, s.bottom] };`);
    const inEditor = ([top, bottom]) => top >= place.editor[0] && bottom <= place.editor[1] && bottom <= HEIGHT;
    assert.ok(inEditor(place.message) && inEditor(place.save), JSON.stringify(place));
    assert.ok(Math.abs(place.save[0] - at.top) <= BUTTON_SLACK_PX, JSON.stringify({ place, at }));
    assert.equal(sql(data.db, 'SELECT count(*) FROM vehicles'), '1');
    await saveShot(session, 'messages-05-vehicle-refused');
  });
});
