// A tuner with only a screenshot of a dyno plot: on the real window an SVG
// chosen first is refused unread, then the picture is chosen through the
// tracer's file input, both axes are calibrated and both curves traced with
// real mouse clicks; a reference value typed as text the entry cannot read
// places nothing. A build with both Y references left at one value is
// refused and keeps every point; once the reference is set again the build
// stores a run whose curve is checked against the plot's known forces in the
// database file. Gas typed as text its entry cannot read refuses the build,
// and the tracer says so beside its Build button, in view. Screenshots of
// the chooser, the traced canvas and the correction; then the time from a
// click on the canvas to its dot.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { IN, N_PER_LBF, ok, storeTrucks, truck } from './garage.mjs';
import { ARTIFACTS, endSession, invokeInPage, launch, newDataHome, sql } from './harness.mjs';
import {
  alertText,
  boxOf,
  clickText,
  entryState,
  messageIn,
  panelText,
  percentiles,
  reportTiming,
  retypeByLabel,
  saveShot,
  scrollToPanel,
  timeInPage,
  waitForPanel,
  waitForText,
} from './page.mjs';
import { COMP, curveAt, PLOT, pictureX, pictureY, plotPng, REB } from './plotPicture.mjs';
import { BUILD, chooseThePicture, onScreen, placeReference, shownPicture, TRACER } from './tracerPage.mjs';
import { waitFor } from './webdriver.mjs';

const RASTER_ONLY = 'Choose a PNG, JPEG, GIF, BMP or WebP picture of the plot.';
// A harmless vector plot: the tracer must refuse it by its kind, not by what it holds.
const SVG_PLOT =
  '<svg xmlns="http://www.w3.org/2000/svg" width="820" height="580"><rect width="820" height="580" fill="#fff"/>' +
  '<path d="M80 280 L780 134" stroke="#000" fill="none"/><text x="400" y="560">shaft velocity (in/s)</text></svg>';
// The corners of the curves that lie on the target's grid span, clicked as a tuner would.
const SPEEDS = [1, 3, 6, 10, 15, 20, 25];
const forceOf = (curve, ips) => curve.find(([v]) => v === ips)[1];
const GAS = 'Gas / IFP (psi)';
const GAS_REFUSED = 'Gas / IFP (psi) is not a number.';

// Scrolls the page as a user does, until the button just shows at the
// window's bottom edge, and clicks it with the mouse.
async function scrollToAndClick(session, text) {
  const { x, y } = await boxOf(session, 'main.content button', text, { block: 'end' });
  await session.clickAt(x, y);
}


// The canvas's colour under a viewport pixel (after the tracer has drawn its dot there).
const colourAt = (session, [x, y]) =>
  session.execute(
    `const [x, y] = arguments;
     const c = document.querySelector('main.content canvas'), r = c.getBoundingClientRect();
     const px = Math.round(((x - r.left) * 660) / r.width), py = Math.round(((y - r.top) * 420) / r.height);
     const d = c.getContext('2d').getImageData(px, py, 1, 1).data;
     return '#' + [d[0], d[1], d[2]].map((v) => v.toString(16).padStart(2, '0')).join('');`,
    [x, y],
  );
const buttonTexts = (session) =>
  session.execute(
    `const panel = [...document.querySelectorAll('.panel')].find((p) => p.querySelector('h2')?.textContent === arguments[0]);
     return [...panel.querySelectorAll('button')].map((b) => b.textContent);`,
    [TRACER],
  );

describe('graph tracer', { timeout: 600000 }, () => {
  let session;
  const data = newDataHome('tracer');
  let picture;
  let vector;

  before(async () => {
    picture = join(ARTIFACTS(), 'tracer-plot.png');
    writeFileSync(picture, plotPng());
    vector = join(ARTIFACTS(), 'tracer-plot.svg');
    writeFileSync(vector, SVG_PLOT);
    session = await launch(data);
    await storeTrucks(session, [{ vehicle: truck('veh-tacoma', 'Toyota', 'Tacoma TRD') }]);
  });

  after(async () => {
    await endSession(session, data);
  });

  it('turns clicks on a plot picture into a stored run and its correction', async () => {
    const target = await ok(invokeInPage(session, 'compute_target', { vehicleId: 'veh-tacoma', corner: 'FrontLeft', config: null }));
    await waitForPanel(session, 'Target — corner');
    await clickText(session, 'Suggest stack');
    await waitForPanel(session, 'Suggested stack (buildable)', true, 60000);

    // The chooser in place of the import panel.
    await clickText(session, 'Trace from image…');
    assert.equal((await waitForPanel(session, TRACER)).trim().replace(/\n+/g, "\n"), `${TRACER.toUpperCase()}\nclose\nChoose image…`);
    assert.equal(await panelText(session, 'Dyno import'), null);
    await scrollToPanel(session, TRACER);
    await saveShot(session, 'tracer-01-chooser');
    // An SVG is refused before it is read; the chooser stays and the page answers at once.
    await session.sendKeys(await session.find('main.content input[type=file]'), vector);
    await waitFor('the refusal', async () => (await panelText(session, TRACER))?.includes(RASTER_ONLY));
    // Not held by the refused file: the page answers (the driver's bound on a command catches one that does not).
    assert.equal(await session.execute('return !!document.querySelector("main.content canvas")'), false);
    assert.match(await panelText(session, TRACER), /Choose image…/);
    await saveShot(session, 'tracer-01-svg-refused');
    await clickText(session, 'close');
    const box = await chooseThePicture(session, picture);
    // Shown at the panel's width, 660:420.
    assert.ok(Math.abs(box.width / box.height - 660 / 420) < 0.01, JSON.stringify(box));
    const click = (x, y) => session.clickAt(...onScreen(box, x, y));

    await clickText(session, BUILD);
    await waitForText(session, 'main.content', 'Set both X and both Y reference points first.');

    // Two ticks on each axis, their values typed on the keyboard after erasing the field's text.
    const reference = async (button, value, x, y) =>
      assert.deepEqual(await placeReference(session, box, button, value, [x, y]), [String(value), false]);
    await reference('X ref 1 (in/s)', 5, pictureX(5), PLOT.bottom);
    // The refusal went with the next click.
    assert.doesNotMatch(await panelText(session, TRACER), /Set both X/);
    // Slips: "2O" for 20 with a letter O, and a number past a double's range.
    // The entry cannot read them: the click places nothing and says so, and
    // the text stays for the user to mend.
    const pistonsBefore = sql(data.db, 'SELECT group_concat(json) FROM pistons');
    const x2 = onScreen(box, pictureX(25), PLOT.bottom);
    const unmarked = await colourAt(session, x2);
    for (const slip of ['2O', '1e400']) {
      assert.deepEqual(await retypeByLabel(session, 'Value for next ref', slip), ['', true], slip);
      await clickText(session, 'X ref 2 (in/s)');
      await session.clickAt(...x2);
      await waitForText(session, 'main.content', 'Value for next ref is not a number.');
      assert.deepEqual((await buttonTexts(session)).slice(1, 3), ['✓ X ref 1 (in/s)', 'X ref 2 (in/s)'], slip);
      assert.deepEqual(await entryState(session, 'Value for next ref'), ['', true], slip);
      assert.equal(await colourAt(session, x2), unmarked, 'no dot where the slip was clicked');
    }
    assert.equal(sql(data.db, 'SELECT count(*) FROM dyno_runs'), '0');
    assert.equal(sql(data.db, 'SELECT group_concat(json) FROM pistons'), pistonsBefore);
    await shownPicture(session);
    await saveShot(session, 'tracer-02-unreadable-value');
    await reference('X ref 2 (in/s)', 25, pictureX(25), PLOT.bottom);
    assert.doesNotMatch(await panelText(session, TRACER), /not a number/);
    await reference('Y ref 1 (lbf)', -1000, PLOT.left, pictureY(-1000));
    // A slip: Y ref 2 placed with the value field still at -1000.
    await clickText(session, 'Y ref 2 (lbf)');
    await click(PLOT.left, pictureY(1000));

    // Compression left to right, rebound (below the zero line) right to left.
    await clickText(session, 'Trace compression (0)');
    for (const v of SPEEDS) await click(pictureX(v), pictureY(forceOf(COMP, v)));
    await clickText(session, 'Trace rebound (0)');
    for (const v of [...SPEEDS].reverse()) await click(pictureX(v), pictureY(forceOf(REB, v)));
    const traced = [
      'close',
      '✓ X ref 1 (in/s)',
      '✓ X ref 2 (in/s)',
      '✓ Y ref 1 (lbf)',
      '✓ Y ref 2 (lbf)',
      'Trace compression (7)',
      'Trace rebound (7)',
      'undo comp',
      'undo reb',
      BUILD,
    ];
    assert.deepEqual(await buttonTexts(session), traced);
    assert.match(await panelText(session, TRACER), /Click along the rebound curve\./);
    // A dot of its colour where each kind of point was clicked.
    assert.deepEqual(
      await Promise.all([
        colourAt(session, onScreen(box, pictureX(25), PLOT.bottom)),
        colourAt(session, onScreen(box, PLOT.left, pictureY(1000))),
        colourAt(session, onScreen(box, pictureX(6), pictureY(forceOf(COMP, 6)))),
        colourAt(session, onScreen(box, pictureX(6), pictureY(forceOf(REB, 6)))),
      ]),
      ['#4ea1ff', '#ffb020', '#3ddc84', '#ff5470'],
    );
    await shownPicture(session);
    await saveShot(session, 'tracer-02-traced');
    // The canvas alone, at its own 660 × 420.
    const drawn = await session.execute("return document.querySelector('main.content canvas').toDataURL('image/png')");
    writeFileSync(join(ARTIFACTS(), 'tracer-02-canvas.png'), Buffer.from(drawn.split(',')[1], 'base64'));

    // Both Y references of one value would map every point to -1000 lbf: the
    // build is refused, every point stays, and nothing is stored.
    const pistonRows = sql(data.db, 'SELECT group_concat(json) FROM pistons');
    await clickText(session, BUILD);
    await waitForText(session, 'main.content', 'Give the two Y references different values.');
    assert.equal((await buttonTexts(session)).join('|'), traced.join('|'));
    // The message came above Build, which stayed where it was pressed: the picture moved up.
    assert.equal(await colourAt(session, onScreen(await shownPicture(session), pictureX(6), pictureY(forceOf(REB, 6)))), '#ff5470');
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await panelText(session, 'Correction'), null);
    assert.equal(sql(data.db, 'SELECT count(*) FROM dyno_runs'), '0');
    assert.equal(sql(data.db, 'SELECT group_concat(json) FROM pistons'), pistonRows);
    await shownPicture(session);
    await saveShot(session, 'tracer-02-same-value-refused');
    await reference('✓ Y ref 2 (lbf)', 1000, PLOT.left, pictureY(1000));
    assert.doesNotMatch(await panelText(session, TRACER), /Give the two/);

    // Gas typed with a letter O for a zero, then the user scrolls back down
    // to build: nothing is sent, and the tracer says why beside the button
    // clicked, in view, as well as the screen's error place far above.
    assert.deepEqual(await retypeByLabel(session, GAS, '0.2O'), ['', true]);
    await scrollToAndClick(session, BUILD);
    const shown = await waitFor('the gas refusal in the tracer', () => messageIn(session, TRACER, GAS_REFUSED));
    const inView = shown.top >= 0 && shown.bottom <= shown.innerHeight && shown.left >= 0 && shown.right <= shown.innerWidth;
    assert.ok(inView, JSON.stringify(shown));
    assert.equal(shown.after, BUILD);
    assert.equal(await alertText(session), GAS_REFUSED);
    assert.deepEqual(await session.windowRect().then(({ width, height }) => [width, height]), [1440, 900]);
    assert.equal((await buttonTexts(session)).join('|'), traced.join('|'));
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await panelText(session, 'Correction'), null);
    assert.equal(sql(data.db, 'SELECT count(*) FROM dyno_runs'), '0');
    assert.equal(sql(data.db, 'SELECT group_concat(json) FROM pistons'), pistonRows);
    await saveShot(session, 'tracer-02-gas-refused');

    // A readable gas: the kept curve is built and goes, and the tracer with its message.
    assert.deepEqual(await retypeByLabel(session, GAS, '150'), ['150', false]);
    await scrollToAndClick(session, BUILD);
    await waitForPanel(session, 'Correction', true, 120000);
    assert.equal(await panelText(session, TRACER), null);
    assert.equal(await alertText(session), null);
    assert.ok(await panelText(session, 'Dyno import'));

    // The stored run: the plot's forces on the target's grid, within what a click can resolve.
    const run = JSON.parse(sql(data.db, 'SELECT json FROM dyno_runs'));
    assert.equal(run.source, 'laba7_csv');
    assert.equal(run.corner, 'FrontLeft');
    assert.deepEqual(run.curve.grid.points_mps, target.target_curve.grid.points_mps);
    // A click lands on the nearest screen pixel, half a pixel off at most. A
    // force off by that at the point and at both Y references is off by at
    // most one pixel's worth between them; a speed, with the X references at 5
    // and 25 in/s, by at most 1.2 pixels' worth at 1 in/s. 1.5 pixels bound both.
    const ipsPerPixel = PLOT.width / box.width / PLOT.pxPerIps;
    const lbfPerPixel = PLOT.height / box.height / PLOT.pxPerLbf;
    const report = [];
    for (const [side, curve, forces] of [['comp', COMP, run.curve.compression_n], ['reb', REB, run.curve.rebound_n]]) {
      run.curve.grid.points_mps.forEach((mps, i) => {
        const ips = mps / IN;
        const known = curveAt(curve, ips);
        const tolerance = 1.5 * (lbfPerPixel + known.slope * ipsPerPixel);
        const got = forces[i] / N_PER_LBF;
        report.push(`${side} ${ips.toFixed(2)} in/s: ${got.toFixed(1)} lbf, plot ${Math.abs(known.lbf).toFixed(1)} ± ${tolerance.toFixed(1)}`);
        assert.ok(Math.abs(got - Math.abs(known.lbf)) <= tolerance, report.at(-1));
      });
    }
    console.log(report.join('\n'));
    assert.match(sql(data.db, 'SELECT count(*) FROM sessions'), /^1$/);
    await scrollToPanel(session, 'Correction');
    await saveShot(session, 'tracer-03-correction');
  });

  it('times a click on the canvas until its dot and count are shown (40 clicks)', async () => {
    const REPS = 40;
    const loadBefore = loadavg()[0];
    const box = await chooseThePicture(session, picture);
    await clickText(session, 'Trace compression (0)');
    const ms = [];
    for (let i = 0; i < REPS; ++i) {
      const [x, y] = onScreen(box, pictureX(0.5 + i * 0.6), pictureY(300));
      ms.push(await timeInPage(session,
        `document.querySelector('main.content canvas').dispatchEvent(new MouseEvent('click', { bubbles: true, clientX: ${x}, clientY: ${y} }))`,
        `return [...document.querySelectorAll('button')].some((b) => b.textContent === 'Trace compression (${i + 1})')`));
    }
    await saveShot(session, 'tracer-04-timed-clicks');
    const summary = { load_average_1min: [loadBefore, loadavg()[0]].map((l) => Number(l.toFixed(2))), canvas_click_to_dot: { ...percentiles(ms), samples_ms: ms } };
    reportTiming('tracer-timing', summary);
    assert.equal(summary.canvas_click_to_dot.n, REPS);
    await clickText(session, 'close');
  });
});
