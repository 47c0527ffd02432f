// How the window draws on a machine without a GPU, as a user starts it: its
// first frames without GL compositing, then, once its page has settled, with
// GL compositing on Mesa's CPU renderer, the same page going on, not loaded
// again. Started with --drawing=software it stays without. Told by the
// threads of the web process: Mesa's CPU renderer runs its own.
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { startInspected } from './devtools.mjs';
import { newDataHome, stopDirect, webkitProcessOf } from './harness.mjs';
import { READY } from './page.mjs';
import { waitFor } from './webdriver.mjs';

const hasGpu = existsSync('/dev/dri') && readdirSync('/dev/dri').some((n) => n.startsWith('renderD'));

// Whether the app's web process runs Mesa's CPU renderer's threads ("llvmpipe-0" …).
const composites = (app) => {
  const web = webkitProcessOf(app.pid, 'WebKitWebProces');
  if (!web) return false;
  return readdirSync(`/proc/${web}/task`).some((t) => {
    try {
      return readFileSync(`/proc/${web}/task/${t}/comm`, 'utf8').startsWith('llvmpipe');
    } catch {
      return false; // the thread ended meanwhile
    }
  });
};

describe('drawing without a GPU', { timeout: 180000, skip: hasGpu && 'this machine has a GPU' }, () => {
  const windows = {};

  before(async () => {
    for (const [name, args] of [['user', []], ['software', ['--drawing=software']]])
      windows[name] = await startInspected(newDataHome(`drawing-${name}`), {}, undefined, args);
  });

  after(async () => {
    for (const { app, page } of Object.values(windows)) {
      page.close();
      await stopDirect(app);
    }
  });

  it('turns to GL compositing once the page has settled, the page going on', async () => {
    const { app, page } = windows.user;
    // Gone if the page were loaded again.
    await page.evaluate('window.stillHere = true');
    await waitFor('GL compositing', () => composites(app), 60000, 100);
    assert.equal(await page.evaluate('window.stillHere === true'), true);
    assert.equal(await page.evaluate(READY), true);
    // And it still answers.
    assert.equal(await page.evaluate("window.__VORREL__.invoke('list_pistons', {}).then((p) => p.length > 0)"), true);
  });

  it('stays without GL compositing when asked to', async () => {
    // By now the other window, started together with it, has settled and turned.
    assert.equal(composites(windows.software.app), false);
  });
});
