// The desktop's own dialogs, which a window driven by WebDriver never shows
// (WebKit answers its file chooser from the driver and drops window.print()):
// the app runs here as a user starts it. The web view's inspector tells
// when the page is ready, opens each screen and finds where its control
// stands, so no click depends on where the page stood before; the clicks
// that open the dialogs, and all that is done in them, come through the X
// server. The file chooser imports an edited calibration backup, and
// "Print / PDF" prints the setup sheet through the GTK print dialog's
// "Print to File" into a PDF, whose first page is rendered (pdftoppm) and
// looked at: it must show the page, not a black box where a control stood.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startInspected } from './devtools.mjs';
import { ARTIFACTS, endSession, invokeInPage, launch, newDataHome, sql, stopDirect } from './harness.mjs';
import { waitForReady } from './page.mjs';
import { waitFor } from './webdriver.mjs';
import { clearSelection, has, hasXdotool, selectionText, windowsNamed, xdo } from './x11.mjs';

const windowNamed = (name) => windowsNamed(name)[0] ?? null;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The first page of a PDF at 72 dpi (one pixel a point), as RGB pixels.
function renderFirstPage(pdf, root) {
  execFileSync('pdftoppm', ['-r', '72', '-f', '1', '-l', '1', '-singlefile', pdf, root], { timeout: 60000 });
  const ppm = readFileSync(`${root}.ppm`);
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(ppm.subarray(0, 64).toString('latin1'));
  assert.ok(header, 'pdftoppm wrote a binary PPM');
  return { width: Number(header[1]), height: Number(header[2]), rgb: ppm.subarray(header[0].length) };
}

// The side of the largest square of pure black pixels, and where it ends. The
// theme has no pure black (its darkest colour is the page's #0d0f13), so a
// square of it is a layer the printer lost.
function largestBlackSquare({ width, height, rgb }) {
  let prev = new Uint16Array(width + 1);
  let best = { side: 0, x: 0, y: 0 };
  for (let y = 0; y < height; ++y) {
    const cur = new Uint16Array(width + 1);
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * 3;
      if (Math.max(rgb[i], rgb[i + 1], rgb[i + 2]) > 3) continue;
      cur[x + 1] = 1 + Math.min(prev[x + 1], cur[x], prev[x]);
      if (cur[x + 1] > best.side) best = { side: cur[x + 1], x, y };
    }
    prev = cur;
  }
  return best;
}

const vehicle = {
  id: 'veh-desk-1', make: 'Toyota', model: 'Tacoma', year: 2019, notes: 'Front 2.5 coilovers, rear bypass',
  wheelbase_m: 3.24, track_front_m: 1.6, track_rear_m: 1.6,
  mass: { AxleSplit: { front_axle_kg: 1150, rear_axle_kg: 950, front_unsprung_kg: 80, rear_unsprung_kg: 95 } },
  added_load: [],
};

describe('the desktop file chooser and print dialog', { timeout: 300000, skip: !hasXdotool && 'xdotool is not installed' }, () => {
  const data = newDataHome('desktop');
  const backupFile = join(data.documents, 'edited-calibration.json');
  let app;
  let page;

  before(async () => {
    // Set up through the driver: a vehicle for the setup sheet and a backup to choose.
    const session = await launch(data);
    try {
      await waitForReady(session);
      assert.equal((await invokeInPage(session, 'save_vehicle', { vehicle })).ok, true);
      const backup = (await invokeInPage(session, 'export_calibration')).value;
      const king = backup.pistons.find((p) => p.id === 'king-3.5');
      Object.assign(king, { calibration_state: 'partially_calibrated', backing_runs: 2 });
      writeFileSync(backupFile, JSON.stringify(backup, null, 2));
    } finally {
      await endSession(session, data);
    }
    ({ app, page } = await startInspected(data));
  });

  after(async () => {
    page?.close();
    await stopDirect(app);
  });

  // The element matching css whose trimmed text is `text`, as a page expression.
  const find = (css, text) =>
    `[...document.querySelectorAll(${JSON.stringify(css)})].find((e) => e.textContent.trim() === ${JSON.stringify(text)})`;
  // Whatever popup stands open (a drop-down's list grabs the pointer, and
  // clicks meant for the page would close it instead) is closed: Escape
  // reaches one that holds the keyboard, and a drop-down closes with its focus.
  const closePopups = async () => {
    xdo('key', 'Escape');
    await page.evaluate('(document.activeElement?.blur(), true)');
  };
  // Clicks the element through the X server, as a user does, once the page
  // tells that the pointer is over it: no popup stands between, and the
  // pointer stays there, as a user's does (a hovered button must print as
  // it shows).
  const clickAsUser = async (el) => {
    const [x, y] = await page.evaluate(`(() => {
      const el = ${el};
      el.scrollIntoView({ block: 'nearest' });
      const r = el.getBoundingClientRect();
      return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];
    })()`);
    xdo('mousemove', '--window', windowNamed('Vorrel'), String(x), String(y));
    await waitFor('the pointer over it', () => page.evaluate(`${el}.matches(':hover')`), 10000, 50);
    xdo('click', '1');
  };
  // Opens the screen through the sidebar and clicks the control there, until
  // the dialog opens.
  const openDialog = async (screen, css, text, title) =>
    waitFor(`the "${title}" dialog`, async () => {
      // One the last try asked for may have come late.
      if (windowNamed(title)) return windowNamed(title);
      await closePopups();
      await page.evaluate(`${find('aside.sidebar nav button', screen)}.click()`);
      await waitFor(`"${text}" on ${screen}`, () => page.evaluate(`!!${find(css, text)}`), 10000, 100);
      await clickAsUser(find(css, text));
      // A first chooser can take many seconds to map on a busy machine.
      return waitFor(title, () => windowNamed(title), 30000, 100).catch(() => null);
    }, 120000, 0).catch(async (err) => {
      // What the screen showed instead, for the artefacts.
      let shown = '';
      try {
        shown = windowsNamed('.*')
          .map((w) => `${w} ${JSON.stringify(xdo('getwindowname', w))}`)
          .join(', ');
        // A page held in print() answers nothing.
        const state = page.evaluate(`JSON.stringify({ screen: document.querySelector('main.content h1')?.textContent, focus: document.activeElement?.outerHTML.slice(0, 80) })`);
        shown += `; page: ${await Promise.race([state, sleep(5000).then(() => 'no answer')])}`;
        if (has('import', '-version')) {
          execFileSync('import', ['-window', 'root', join(ARTIFACTS(), `desktop-no-${title.replace(/\W+/g, '-')}.png`)], { timeout: 10000 });
        }
      } catch {} // a window gone meanwhile: the timeout is still the news
      throw new Error(`${err.message}; windows shown: ${shown}`);
    });

  // Presses keys in the dialog named title until it closes: a dialog takes
  // them only once it is ready (a list filled, a typed name read), which
  // shows from outside only as the dialog closing. Keys go while it stays.
  const pressUntilClosed = (title, press) =>
    waitFor(`the "${title}" dialog to close`, async () => {
      if (!windowNamed(title)) return true;
      await press();
      // Long enough that a dialog closing slowly gets no second press (it
      // would go to the window below).
      return waitFor(`"${title}" gone`, () => !windowNamed(title), 10000, 100).catch(() => false);
    }, 90000, 0);

  it('imports the file chosen in the desktop file chooser', async () => {
    const dialog = await openDialog('Shocks & Pistons', 'main.content [role=button]', 'Import', 'Select File');
    xdo('windowfocus', '--sync', dialog);
    // The location entry takes a typed path, as a user would paste one. It
    // holds the whole path once selecting all it holds selects just that (the
    // PRIMARY selection); else the path is typed again over what it holds.
    xdo('key', 'ctrl+l');
    await waitFor('the path in the location entry', async () => {
      xdo('key', 'ctrl+a');
      xdo('type', '--delay', '10', backupFile);
      await clearSelection();
      xdo('key', 'ctrl+a');
      return waitFor('the entry to select the path', async () => (await selectionText()) === backupFile, 5000, 50).catch(() => false);
    }, 60000, 0);
    // Return from the end of the path, where typing leaves the cursor; Open
    // takes it once the chooser has read the name.
    await pressUntilClosed('Select File', () => xdo('key', 'End', 'Return'));
    await waitFor('the imported calibration', () =>
      sql(data.db, "SELECT calibration_state || ' ' || backing_runs FROM pistons WHERE id = 'king-3.5'") === 'partially_calibrated 2', 10000, 100);
  });

  it('prints the setup sheet to a PDF through the print dialog', async () => {
    const pdf = join(data.documents, 'output.pdf');
    const dialog = await openDialog('Run History', 'main.content button', 'Print / PDF', 'Print');
    xdo('windowfocus', '--sync', dialog);
    // "Print to File" is the only printer here: select it, then print. The
    // list fills a moment after the dialog shows.
    await pressUntilClosed('Print', async () => {
      xdo('key', 'Down');
      await sleep(200);
      xdo('key', 'Return');
    });
    // Written whole once it ends with its end-of-file marker.
    await waitFor('the PDF', () =>
      existsSync(pdf) && statSync(pdf).size > 1000 && /%%EOF\s*$/.test(readFileSync(pdf, 'latin1').slice(-1024)), 60000, 200);
    assert.equal(readFileSync(pdf).subarray(0, 5).toString(), '%PDF-');
    assert.match(readFileSync(pdf, 'latin1').slice(-1024), /%%EOF\s*$/);
    copyFileSync(pdf, join(ARTIFACTS(), 'setup-sheet.pdf'));
    // A picture of the page to look at, and a check that nothing on it is a black box.
    execFileSync('pdftoppm', ['-r', '96', '-f', '1', '-l', '1', '-singlefile', '-png', pdf, join(ARTIFACTS(), 'setup-sheet-page1')], { timeout: 60000 });
    const black = largestBlackSquare(renderFirstPage(pdf, join(data.documents, 'page1')));
    assert.ok(black.side < 4, `a ${black.side} pt square of pure black ends at (${black.x}, ${black.y}) pt on the printed page`);
  });
});
