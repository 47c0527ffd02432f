// The real window: page from the embedded assets, start-up commands through
// the bridge into the database, sidebar, access table, navigation guard.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { assertAccessible } from './axe.mjs';
import { appRunning, ARTIFACTS, endSession, invokeInPage, launch, newDataHome, screenshot, sql } from './harness.mjs';
import { waitFor } from './webdriver.mjs';

const LABELS = ['Valving Session', 'Vehicles', 'Shocks & Pistons', 'Stack Builder', 'Run History'];

describe('fresh start', { timeout: 120000 }, () => {
  let session;
  const data = newDataHome('fresh');
  const timing = {};

  before(async () => {
    const t0 = performance.now();
    session = await launch(data);
    timing.session_ms = performance.now() - t0;
    await waitFor('the first answered command', () =>
      session.execute(
        'return window.__VORREL__ ? window.__VORREL__.invoke("identity_calibration", {}).then(() => true) : false',
      ),
    );
    timing.first_command_ms = performance.now() - t0;
    writeFileSync(join(ARTIFACTS(), 'launch.json'), JSON.stringify(timing, null, 2));
    console.log(`launch: session ${timing.session_ms.toFixed(0)} ms, first answered command ${timing.first_command_ms.toFixed(0)} ms`);
  });

  after(async () => {
    await endSession(session, data);
  });

  it('loads the page from the embedded assets', async () => {
    assert.equal(await session.title(), 'Vorrel');
    const url = await session.url();
    assert.match(url, /^vorrel:\/\/localhost\/index\.html$/);
    const info = await session.execute(`
      const script = document.querySelector('script[type=module]').getAttribute('src');
      const css = document.querySelector('link[rel=stylesheet]').getAttribute('href');
      const [js, style, missing] = await Promise.all([script, css, '/no/such/page'].map((p) => fetch(p)));
      return {
        script, css,
        jsType: js.headers.get('content-type'), cssType: style.headers.get('content-type'),
        missingType: missing.headers.get('content-type'), missingBody: await missing.text(),
        page: document.documentElement.outerHTML.length,
      };`);
    assert.match(info.script, /^\/assets\/.+\.js$/);
    assert.match(info.css, /^\/assets\/.+\.css$/);
    assert.equal(info.jsType, 'text/javascript');
    assert.equal(info.cssType, 'text/css');
    // A path that is not in the table is answered with the page.
    assert.equal(info.missingType, 'text/html');
    assert.match(info.missingBody, /<div id="root">/);
  });

  it('names itself Vorrel 0.1.1 to the driver', () => {
    assert.equal(session.capabilities.browserName, 'vorrel');
    assert.equal(session.capabilities.browserVersion, '0.1.1');
  });

  it('opens the window at 1440 x 900', async () => {
    const size = await session.execute('return [window.innerWidth, window.innerHeight]');
    assert.deepEqual(size, [1440, 900]);
    const inner = await invokeInPage(session, 'shell:window|content_size');
    assert.deepEqual(inner, { ok: true, value: { width: 1440, height: 900 } });
  });

  it('keeps the minimum size but grows without limit', async () => {
    const [w, h] = await session.resizeWindow(800, 500);
    assert.ok(w >= 1100 && h >= 700, `shrunk to ${w} x ${h}`);
    const [bw, bh] = await session.resizeWindow(1900, 1060);
    assert.ok(bw > 1440 && bh > 900, `grown to ${bw} x ${bh}`);
    assert.deepEqual(await session.resizeWindow(1440, 900), [1440, 900]);
  });

  it('seeds the database and shows the screens once the lists arrived', async () => {
    await waitFor('ready', async () => (await session.findAll('main.content .loading')).length === 0);
    assert.equal(sql(data.db, 'SELECT count(*) FROM pistons'), '6');
    assert.ok(Number(sql(data.db, 'SELECT count(*) FROM shim_inventory')) > 0);
    const viaBridge = await invokeInPage(session, 'list_pistons');
    assert.equal(viaBridge.ok, true);
    assert.deepEqual(
      viaBridge.value.map((p) => p.id).sort(),
      sql(data.db, 'SELECT id FROM pistons').split('\n').sort(),
    );
  });

  it('switches screens and units from the sidebar', async () => {
    const navs = await session.findAll('aside.sidebar nav button');
    assert.deepEqual(await Promise.all(navs.map((n) => session.text(n))), LABELS);
    for (let i = navs.length - 1; i >= 0; --i) {
      await session.click(navs[i]);
      const classes = await Promise.all(navs.map((n) => session.attribute(n, 'class')));
      assert.deepEqual(classes, navs.map((_, j) => (j === i ? 'nav active' : 'nav')), LABELS[i]);
      const heading = await session.execute('const h = document.querySelector("main.content h1"); return h && h.textContent');
      assert.ok(heading, `a screen is shown for ${LABELS[i]}`);
      await assertAccessible(session, `window-screen-${i}`);
    }
    const units = await session.findAll('.unit-toggle button');
    assert.deepEqual(await Promise.all(units.map((u) => session.text(u))), ['imperial', 'metric']);
    assert.equal(await session.attribute(units[0], 'class'), 'u active');
    await session.click(units[1]);
    assert.deepEqual(await Promise.all(units.map((u) => session.attribute(u, 'class'))), ['u', 'u active']);
    await session.click(units[0]);
    assert.deepEqual(await Promise.all(units.map((u) => session.attribute(u, 'class'))), ['u active', 'u']);

    await session.click(navs[0]);
    writeFileSync(join(ARTIFACTS(), 'main-window.png'), await screenshot(session));
  });

  it('lists the seeded pistons on the pistons screen', async () => {
    const navs = await session.findAll('aside.sidebar nav button');
    await session.click(navs[LABELS.indexOf('Shocks & Pistons')]);
    await waitFor('the piston table', async () => (await session.findAll('main.content table')).length === 1);
    // The screen shows the list that list_pistons answered at start-up.
    const names = sql(data.db, 'SELECT name FROM pistons').split('\n');
    const text = await waitFor('the piston list', async () => {
      const t = await session.text(await session.find('main.content'));
      return names.every((n) => t.includes(n)) && t;
    });
    for (const name of names) assert.ok(text.includes(name), `piston ${name} listed`);
    await session.click(navs[0]);
  });

  it('answers failures as strings and applies the access table', async () => {
    const cases = [
      ['no_such_command', {}, /^command no_such_command not found$/],
      ['Predict', {}, /^command Predict not found$/],
      ['get_vehicle', {}, /\bid\b/],
      // The shell has these commands, but the page may not change its window.
      ['shell:window|close', {}, /not allowed on window "main"/],
      ['shell:window|resize', { width: 10, height: 10 }, /not allowed/],
      ['shell:window|move', { x: 0, y: 0 }, /not allowed/],
      ['shell:window|retitle', { title: 'x' }, /not allowed/],
      ['shell:window|maximize', {}, /not allowed/],
      ['shell:window|no_such', {}, /not found/],
      ['shell:view|create', {}, /not found/],
    ];
    for (const [name, args, pattern] of cases) {
      const r = await invokeInPage(session, name, args);
      assert.equal(r.ok, false, name);
      assert.equal(r.type, 'string', name);
      assert.match(r.error, pattern, name);
    }
    assert.deepEqual(await invokeInPage(session, 'shell:window|title'), { ok: true, value: 'Vorrel' });
    assert.deepEqual(await invokeInPage(session, 'shell:window|resizable'), { ok: true, value: true });
    assert.deepEqual(await invokeInPage(session, 'shell:window|labels'), { ok: true, value: ['main'] });
    assert.deepEqual(await invokeInPage(session, 'shell:window|closable'), { ok: true, value: true });
    const at = await invokeInPage(session, 'shell:window|monitor_at', { x: 0, y: 0 });
    assert.equal(at.ok, true);
    assert.ok(at.value.size.width > 0, JSON.stringify(at));
    const nowhere = await invokeInPage(session, 'shell:window|monitor_at', { x: -99999, y: -99999 });
    assert.deepEqual(nowhere, { ok: true, value: null });
    assert.equal((await invokeInPage(session, 'shell:window|monitor_at', {})).ok, false);
    assert.deepEqual(await invokeInPage(session, 'shell:application|version'), { ok: true, value: '0.1.1' });
    assert.deepEqual(await invokeInPage(session, 'shell:application|name'), { ok: true, value: 'Vorrel' });
    assert.deepEqual(await invokeInPage(session, 'shell:application|identifier'), { ok: true, value: 'com.vorrel.app' });
    assert.deepEqual(await invokeInPage(session, 'identity_calibration', { ignored: 1 }), {
      ok: true,
      value: { area_scale: 1, bleed_coeff_scale: 1, discharge_coeff_scale: 1, stack_lift_offset_pa: 0 },
    });
    // The window still exists, with its title, after the refused close and retitle.
    assert.equal(await session.title(), 'Vorrel');
    assert.deepEqual(await invokeInPage(session, 'shell:window|title'), { ok: true, value: 'Vorrel' });
  });

  it('keeps the window on its own pages', async () => {
    await session.execute('location.href = "https://example.com/"; return true;');
    await new Promise((r) => setTimeout(r, 500));
    assert.match(await session.url(), /^vorrel:\/\/localhost\//);
    // A foreign frame is not loaded, and no frame but the top one has the bridge.
    const frame = await session.execute(`
      return new Promise((resolve) => {
        const f = document.createElement('iframe');
        f.src = '/index.html';
        f.onload = () => resolve({ sameOriginBridge: typeof f.contentWindow.__VORREL__ });
        document.body.appendChild(f);
      });`);
    assert.equal(frame.sameOriginBridge, 'undefined');
    const foreign = await session.execute(`
      const f = document.createElement('iframe');
      f.src = 'https://example.com/';
      document.body.appendChild(f);
      return new Promise((resolve) => setTimeout(() => {
        let href;
        try { href = f.contentWindow.location.href; } catch (e) { href = 'cross-origin'; }
        resolve(href);
      }, 500));`);
    assert.equal(foreign, 'about:blank');
    await session.execute('document.querySelectorAll("iframe").forEach((f) => f.remove()); return true;');
  });

  it('ends the process when the window closes, the data kept', async () => {
    assert.equal(appRunning(data), true);
    assert.equal(await endSession(session, data), true);
    session = null;
    assert.equal(sql(data.db, 'SELECT count(*) FROM pistons'), '6');
  });
});

describe('start-up commands that fail', { timeout: 60000 }, () => {
  let session;
  // A pistons table without its columns makes seed_defaults fail.
  const data = newDataHome('broken', (dir) => {
    const db = join(dir, 'vorrel.sqlite');
    sqlCreate(db, 'CREATE TABLE pistons (id TEXT PRIMARY KEY);');
  });

  before(async () => {
    session = await launch(data);
  });
  after(async () => {
    await endSession(session, data);
  });

  it('keeps "Loading core…" while not ready, and the sidebar still works', async () => {
    const loading = await waitFor('the loading text', async () => {
      const els = await session.findAll('main.content .loading');
      return els.length ? session.text(els[0]) : null;
    });
    assert.equal(loading, 'Loading core…');
    await new Promise((r) => setTimeout(r, 1000));
    const navs = await session.findAll('aside.sidebar nav button');
    await session.click(navs[2]);
    assert.equal(await session.attribute(navs[2], 'class'), 'nav active');
    assert.equal(await session.text(await session.find('main.content')), 'Loading core…');
    writeFileSync(join(ARTIFACTS(), 'loading-core.png'), await screenshot(session));
    await assertAccessible(session, 'loading-core');
  });
});

// The app opens existing tables as they are, so this one stays.
function sqlCreate(db, statement) {
  execFileSync('sqlite3', [db, statement], { timeout: 60000 });
}
