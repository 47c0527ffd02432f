// Every screen at the desktop's large-text settings, which zoom the page:
// 150 % and 125 % at 1440 × 900 and at the smallest window, 1100 × 700. On each
// screen, with its panels open (a suggestion and a correction, the tracer
// with its picture, the vehicle editor with the estimator, an added load, a
// tube and the angle form, a crossover shim, a run in the history), no entry
// or drop-down is narrower than its text, no control lies outside its panel
// or its scroll area, the page does not scroll sideways, and Tab through the
// whole page never focuses a control out of sight. Screenshots of each
// screen (and of the vehicle editor) from top to bottom at 150 %.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { storeTrucks, truck } from './garage.mjs';
import { ARTIFACTS, endSession, launch, newDataHome } from './harness.mjs';
import { findCuts, resizeZoomed, tabOutOfSight } from './layout.mjs';
import { clickText, openScreen, saveShot, setByLabel, setValue, waitForPanel } from './page.mjs';
import { plotPng } from './plotPicture.mjs';
import { waitFor } from './webdriver.mjs';

const SIZES = [
  [1440, 900],
  [1100, 700],
];
const SETTINGS = [
  { zoom: 1.5, shots: true },
  { zoom: 1.25, shots: false },
];

const TRUCKS = [
  { vehicle: truck('veh-gladiator', 'Jeep', 'Gladiator Mojave') },
  { vehicle: truck('veh-raptor', 'Ford', 'F-150 Raptor R') },
  { vehicle: truck('veh-tacoma', 'Toyota', 'Tacoma TRD Pro') },
];

// Shoots a scroller (the page's content area, or a panel that scrolls by
// itself) from its top to its bottom, a view at a time.
async function shootScrolled(session, css, name) {
  const [total, view] = await session.execute('const m = document.querySelector(arguments[0]); return [m.scrollHeight, m.clientHeight];', [css]);
  for (let i = 0, top = 0; ; ++i, top += view - 40) {
    await session.execute('document.querySelector(arguments[0]).scrollTop = arguments[1]; return true;', [css, top]);
    await saveShot(session, `${name}-${i + 1}`);
    if (top + view >= total) break;
  }
  await session.execute('document.querySelector(arguments[0]).scrollTop = 0; return true;', [css]);
}

const drawn = (session, css) => waitFor(css, () => session.execute('return !!document.querySelector(arguments[0]);', [css]));

for (const { zoom, shots } of SETTINGS) {
  describe(`large text at ${zoom * 100} %`, { timeout: 600000 }, () => {
    let session;
    const data = newDataHome(`text-${zoom * 100}`);
    const picture = join(ARTIFACTS(), 'large-text-plot.png');

    before(async () => {
      writeFileSync(picture, plotPng());
      session = await launch(data, undefined, { GDK_DPI_SCALE: String(zoom) });
      await storeTrucks(session, TRUCKS);
    });
    after(async () => endSession(session, data));

    for (const [width, height] of SIZES) {
      it(`nothing is cut or out of sight at ${width} × ${height}`, async () => {
        const css = await resizeZoomed(session, width, height, zoom);
        const problems = [];
        const look = async (screen) => {
          for (const p of await findCuts(session)) problems.push(`${screen}: ${p}`);
          if (shots) await shootScrolled(session, 'main.content', `large-text-${zoom * 100}-${width}-${screen}`);
          if (shots && screen === 'vehicles') await shootScrolled(session, '.vehicle-editor', `large-text-${zoom * 100}-${width}-editor`);
          for (const p of (await tabOutOfSight(session)).problems) problems.push(`${screen}, Tab: ${p}`);
        };

        await openScreen(session, 'Valving Session');
        await waitForPanel(session, 'Target — corner');
        await clickText(session, 'Suggest stack');
        await waitForPanel(session, 'Suggested stack (buildable)', true, 60000);
        await clickText(session, 'Simulate run (demo)');
        await waitForPanel(session, 'Correction', true, 120000);
        await look('session');
        await clickText(session, 'Trace from image…');
        await drawn(session, 'main.content input[type=file]');
        await look('tracer-chooser');
        await session.sendKeys(await session.find('main.content input[type=file]'), picture);
        await drawn(session, 'main.content canvas');
        await look('tracer');

        await openScreen(session, 'Vehicles');
        await clickText(session, 'edit', 'main.content tbody button');
        await waitFor('the editor with its forms', async () =>
          session.execute(`return [...document.querySelectorAll('label')].filter((l) => l.textContent === 'Stroke (in)').length === 2;`));
        await clickText(session, 'Guided unsprung estimator…');
        await clickText(session, '+ item');
        await setValue(session, 'input[placeholder="name"]', 'winch');
        await clickText(session, '+ tube', 'button', 1);
        await setByLabel(session, 'Motion ratio', 'angle', { index: 1 });
        await drawn(session, 'input[title="mount angle (deg)"]');
        await look('vehicles');

        await openScreen(session, 'Shocks & Pistons');
        await drawn(session, 'main.content tbody tr');
        await look('pistons');

        await openScreen(session, 'Stack Builder');
        await drawn(session, 'main.content [data-side=rebound] select');
        await clickText(session, '+ shim', 'button', 1);
        await waitFor('the new shim', () => session.execute('return document.querySelectorAll("main.content [data-side=rebound] select").length === 3;'));
        await setValue(session, 'main.content [data-side=rebound] select', 'crossover', 2);
        await look('builder');

        await openScreen(session, 'Run History');
        await waitFor('the simulated run', () => session.execute('return document.querySelectorAll("main.content tbody tr").length >= 1 && !document.querySelector("main.content tbody .hint");'));
        await look('history');

        assert.deepEqual(problems, [], `at ${width} × ${height} (${css.join(' × ')} CSS px):\n${problems.join('\n')}`);
      });
    }
  });
}
