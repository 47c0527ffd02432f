// The web process ending under the window (a crash, the system's memory
// killer): the shell says so on standard error and loads the page again,
// which starts as at start-up, with what was stored, and says in view that
// it stopped and that unsaved changes were lost (a start says nothing of
// the kind); ends in quick succession stop the reloading, and the window
// then says why. A driver's
// session ends with its page's process, so the app runs here as a user
// starts it, and its page is reached through the web view's inspector.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { inspectPage, startInspected } from './devtools.mjs';
import { truck } from './garage.mjs';
import { ARTIFACTS, newDataHome, sql, stopDirect, webkitProcessOf } from './harness.mjs';
import { READY, reportTiming } from './page.mjs';
import { waitFor } from './webdriver.mjs';
import { clearSelection, hasXdotool, selectionText, windowPng, windowsNamed, xdo } from './x11.mjs';

const RELOADS = 3; // the shell's reloads within its window
const WINDOW_MS = 60000;

const endLines = (data) => readFileSync(data.stderr, 'utf8').match(/^web process .*$/gm) ?? [];

// In the page: the content area's alerts, each with whether it lies whole in the window.
const ALERTS = `[...document.querySelectorAll('main.content [role=alert]')].map((a) => {
  const r = a.getBoundingClientRect();
  return { text: a.textContent, inView: r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth };
})`;

describe('the web process ending', { timeout: 300000 }, () => {
  const data = newDataHome('web-process');
  let app;
  let page;
  let port;
  let firstEnd; // when the first end was set off
  const webProcess = () => webkitProcessOf(app.pid, 'WebKitWebProces');

  // Kills the app's web process once its page is ready (WebKit's own UI
  // process gives up on a web process that ends before it has said hello);
  // answers its pid.
  async function killWebProcess() {
    page?.close();
    page = await inspectPage('127.0.0.1', port);
    await waitFor('the page to be ready', () => page.evaluate(READY), 60000, 100);
    const pid = webProcess();
    page.close();
    page = null;
    process.kill(pid, 'SIGKILL');
    return pid;
  }

  before(async () => {
    ({ app, page, port } = await startInspected(data));
  });

  after(async () => {
    page?.close();
    await stopDirect(app);
  });

  it('loads the page again, which says that unsaved changes were lost, answers and lists what was stored', async () => {
    // A start says nothing of the kind.
    await waitFor('the page to be ready', () => page.evaluate(READY), 60000, 100);
    assert.deepEqual((await page.evaluate(ALERTS)).filter((a) => /stopped/.test(a.text)), []);
    const vehicle = truck('veh-crash-1', 'Toyota', 'Tacoma');
    await page.evaluate(`window.__VORREL__.invoke('save_vehicle', ${JSON.stringify({ vehicle })})`);
    firstEnd = Date.now();
    const killed = await killWebProcess();

    await waitFor('the line on standard error', () => endLines(data).length === 1, 60000);
    assert.deepEqual(endLines(data), ['web process crashed: loading the page again']);
    // A new process serves the page, which starts as at start-up and answers.
    page = await inspectPage('127.0.0.1', port);
    await waitFor('the page to be ready again', () => page.evaluate(READY), 60000, 100);
    // From the end to the page ready, seen through the inspector (it polls every 100 ms).
    reportTiming('web-process-reload', { end_to_ready_ms: Date.now() - firstEnd });
    assert.notEqual(webProcess(), killed);
    // (The session screen may also say the vehicle has no setups.)
    const told = (await page.evaluate(ALERTS)).filter((a) => /stopped/.test(a.text));
    assert.deepEqual(told, [{ text: 'The page stopped and Vorrel loaded it again. Unsaved changes were lost; everything saved is kept.', inView: true }]);
    if (hasXdotool) writeFileSync(join(ARTIFACTS(), 'web-process-reloaded.png'), await windowPng(windowsNamed('Vorrel')[0]));
    assert.equal(await page.evaluate(`window.__VORREL__.invoke('list_vehicles', {}).then((v) => v.map((x) => x.id).join())`), 'veh-crash-1');
    await page.evaluate(`(() => { [...document.querySelectorAll('aside.sidebar nav button')].find((b) => b.textContent === 'Vehicles').click(); return true; })()`);
    await waitFor('the vehicle listed', () => page.evaluate(`document.querySelector('main.content').innerText.includes('Toyota Tacoma 2021')`), 60000, 100);
    assert.equal(sql(data.db, 'SELECT count(*) FROM vehicles'), '1');
    assert.equal(app.exitCode, null, 'the app still runs');
  });

  it('stops loading the page again after a few ends in quick succession, and says so in the window', async (t) => {
    // The end above counts too. Each further end comes as soon as its page
    // is ready; whether they all fell within the shell's window is read off
    // this test's own clock, which brackets them.
    for (let n = 2; n <= RELOADS + 1; ++n) {
      await killWebProcess();
      await waitFor(`the line of end ${n}`, () => endLines(data).length === n, 60000);
    }
    if (Date.now() - firstEnd >= WINDOW_MS) {
      t.skip(`the ${RELOADS + 1} ends took over ${WINDOW_MS / 1000} s here; the unit tests check the rule`);
      return;
    }
    assert.deepEqual(endLines(data), [
      ...Array(RELOADS).fill('web process crashed: loading the page again'),
      `web process crashed, ${RELOADS + 1} times within 60 s: not loading the page again`,
    ]);
    assert.equal(app.exitCode, null, 'the app still runs');
    if (!hasXdotool) return;
    // The message is GTK's own label in the window: selected there, it is
    // read off the X selection.
    const win = windowsNamed('Vorrel')[0];
    assert.ok(win, 'the window is still there');
    await clearSelection();
    const text = await waitFor('the message selected in the window', async () => {
      const [w, h] = xdo('getwindowgeometry', '--shell', win).match(/WIDTH=(\d+)\nHEIGHT=(\d+)/).slice(1).map(Number);
      xdo('mousemove', '--window', win, String(Math.round(w / 2)), String(Math.round(h / 2)));
      xdo('click', '1');
      xdo('key', 'ctrl+a');
      return selectionText();
    }, 60000, 200);
    assert.equal(
      text,
      'The page stopped several times within a minute, so Vorrel no longer loads it again.\n' +
        'Everything saved is kept: close this window and start Vorrel again.',
    );
  });
});
