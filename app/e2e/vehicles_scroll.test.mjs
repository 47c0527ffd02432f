// The Vehicle Library's long list under the mouse and the keyboard, as a
// user moves through it, with 100 and 5,000 stored vehicles at 100 % and
// 150 % text in the smallest window (names of two lines among those of
// one): the mouse wheel's
// notches are the X server's own (xdotool), as a mouse sends them, and the
// keys End and Home too. Fifty notches up after fifty down come back to the
// same vehicle at the same place, and the page never moves its scroller
// meanwhile; End and Home reach the last and the first vehicle every time;
// the scrollbar's thumb dragged to the bottom shows the last; a focused
// "edit" keeps the focus while the list scrolls away and back, and Tab goes
// on from it; a resize keeps the vehicle at the top of the view there; a
// clone that fails in the middle of the list (the database locked by
// another program) says so beside its row, the button still under the pointer.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { endSession, launch, newDataHome } from './harness.mjs';
import { resizeZoomed } from './layout.mjs';
import { growingLibrary } from './library.mjs';
import { openScreen, saveShot, waitForReady } from './page.mjs';
import { waitFor } from './webdriver.mjs';
import { hasXdotool, windowsOf, xdo } from './x11.mjs';

const SIZES = [100, 5000];
const ZOOMS = [1, 1.5];
const NOTCHES = 50;
const PRESSES = 10;
// The smallest window, where names of one line and of two mix at both settings.
const WIDTH = 1100;
const HEIGHT = 700;
const WIDE = [1440, 900];

// In the page: the content area, the list's vehicle rows drawn (in order),
// and the one at the view's top edge with how far its top lies below that edge.
const VIEW = `const m = document.querySelector('main.content');
  const view = m.getBoundingClientRect();
  const rows = [...m.querySelectorAll('tbody tr[aria-rowindex]')];
  const nameOf = (tr) => tr.cells[0].textContent;
  const atTop = () => { const tr = rows.find((r) => r.getBoundingClientRect().bottom > view.top + 0.5); return tr && { name: nameOf(tr), offset: tr.getBoundingClientRect().top - view.top }; };`;

// Where the list stands: its scroll, its height, the vehicle at the top.
const STANDING = `${VIEW} return { scrollTop: m.scrollTop, height: m.scrollHeight, top: atTop() };`;

// Resolves once the content area has left the scroll position given (none:
// at once), the web view's scroll having begun, and then has not scrolled
// for ten frames and a second (it animates a notch, End and Home).
const SETTLE = `${VIEW} const from = arguments[0];
  return new Promise((resolve) => {
    let left = from === null, last = m.scrollTop, still = 0, since = performance.now();
    const frame = () => {
      if (m.scrollTop !== from) left = true;
      if (m.scrollTop !== last) { last = m.scrollTop; still = 0; since = performance.now(); }
      else still += 1;
      if (left && still >= 10 && performance.now() - since >= 1000) resolve(true);
      else requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });`;

// From now on the page counts the wheel events the content area hears, and
// every move of a scroller by the page's own script.
const WATCH = `
  const m = document.querySelector('main.content');
  window.__wheels = 0;
  window.__writes = [];
  if (!window.__watching) {
    window.__watching = true;
    m.addEventListener('wheel', () => { window.__wheels += 1; }, { passive: true, capture: true });
    const own = Object.getOwnPropertyDescriptor(Element.prototype, 'scrollTop');
    Object.defineProperty(Element.prototype, 'scrollTop', {
      configurable: true, get: own.get,
      set(v) { window.__writes.push(['scrollTop', v]); own.set.call(this, v); },
    });
    for (const name of ['scrollTo', 'scrollBy', 'scroll', 'scrollIntoView']) {
      const f = Element.prototype[name];
      Element.prototype[name] = function (...args) { window.__writes.push([name]); return f.apply(this, args); };
    }
  }
  return true;`;

describe('the vehicle list under the mouse and the keyboard', { timeout: 1800000, skip: !hasXdotool && 'xdotool is not installed' }, () => {
  const library = growingLibrary(process.env.VORREL_WORK, 'scroll-library');

  // The library only grows: each size at both settings before the next.
  for (const n of SIZES) {
    for (const zoom of ZOOMS) {
      describe(`${n} vehicles at ${zoom * 100} % text`, () => {
        let session;
        let data;
        let win; // the window's X id
        let order; // the rows' texts, most recently saved first

        const settle = (from = null) => session.execute(SETTLE, [from]);
        const scrolled = () => session.execute('return document.querySelector("main.content").scrollTop;');
        const standing = () => session.execute(STANDING);
        // The pointer to (x, y) in the page, once the page has it there.
        const pointAt = async (x, y) => {
          xdo('mousemove', '--window', win, String(Math.round(x * zoom)), String(Math.round(y * zoom)));
          await waitFor('the pointer there', () => session.execute('return document.elementFromPoint(arguments[0], arguments[1])?.matches(":hover") ?? false;', [x, y]), 10000);
        };
        // The pointer over the middle of the list's panel.
        const pointAtList = async () => {
          const [x, y] = await session.execute(
            `const r = document.querySelector('main.content .vehicle-list').getBoundingClientRect();
             return [Math.round(r.left + r.width / 2), Math.round(innerHeight / 2)];`,
          );
          await pointAt(x, y);
        };
        // Notches of the wheel (button 5 down, 4 up), heard by the page, then settled.
        const wheel = async (button, notches) => {
          await session.execute(WATCH);
          await pointAtList();
          const from = await scrolled();
          xdo('click', '--repeat', String(notches), '--delay', '40', button);
          await waitFor(`${notches} notches heard`, () => session.execute('return window.__wheels;').then((w) => w >= notches), 60000);
          await settle(from);
          return session.execute('return window.__writes;');
        };
        // A key pressed on the X server, with the pointer over the list, then settled.
        const key = async (name) => {
          const from = await scrolled();
          xdo('key', name);
          await settle(from);
        };
        // Whether the vehicle reading `text` is drawn whole inside the view.
        const wholeInView = (text) =>
          session.execute(
            `${VIEW} const tr = rows.find((r) => nameOf(r) === arguments[0]);
             if (!tr) return false;
             const r = tr.getBoundingClientRect();
             return r.top >= view.top - 0.5 && r.bottom <= view.top + m.clientHeight + 0.5;`,
            [text],
          );

        before(async () => {
          library.store(n);
          data = newDataHome(`scroll-${n}-${zoom * 100}`, (dir) => library.copyTo(dir));
          session = await launch(data, undefined, { GDK_DPI_SCALE: String(zoom) });
          await waitForReady(session, 60000);
          await resizeZoomed(session, WIDTH, HEIGHT, zoom);
          order = await session.execute('return window.__VORREL__.invoke("list_vehicles", {}).then((vs) => vs.map((v) => v.make + " " + v.model + " " + (v.year ?? "")))');
          assert.equal(order.length, n);
          await openScreen(session, 'Vehicles');
          await waitFor('the first row', () => session.execute(`${VIEW} return rows.length > 0 && nameOf(rows[0]) === arguments[0];`, [order[0]]));
          const pid = Number(readFileSync(data.pidFile, 'utf8').trim());
          win = await waitFor('the window', () => windowsOf(pid)[0], 10000);
        });
        after(async () => endSession(session, data));

        it(`${NOTCHES} wheel notches up after as many down come back to the same vehicle, the page moving no scroller`, async () => {
          // From the top of 100 vehicles (the notches down reach the end), from the middle of 5,000.
          if (n > 100) {
            await session.execute('const m = document.querySelector("main.content"); m.scrollTop = m.scrollHeight / 2; return true;');
          }
          await settle();
          const start = await standing();
          const down = await wheel('5', NOTCHES);
          const below = await standing();
          assert.ok(below.scrollTop > start.scrollTop + 1000, JSON.stringify([start, below]));
          const up = await wheel('4', NOTCHES);
          const back = await standing();
          await saveShot(session, `scroll-${n}-${zoom * 100}-wheel-back`);
          assert.deepEqual([...down, ...up], [], 'the page moved a scroller');
          assert.equal(back.top.name, start.top.name);
          assert.ok(Math.abs(back.top.offset - start.top.offset) <= 1, JSON.stringify([start, back]));
          assert.equal(back.scrollTop, start.scrollTop);
          if (n > 100) assert.deepEqual([below.height, back.height], [start.height, start.height], 'the list kept its height');
        });

        it(`End and Home ${PRESSES} times each reach the last and the first vehicle`, async () => {
          // A click on the list's heading makes the list's scroller the one the keys move.
          await session.execute('document.querySelector("main.content").scrollTop = 0; return true;');
          await settle();
          const [hx, hy] = await session.execute(`const r = [...document.querySelectorAll('main.content h2')].find((h) => h.textContent.startsWith('Vehicles (')).getBoundingClientRect();
            return [Math.round(r.left + 10), Math.round(r.top + r.height / 2)];`);
          await pointAt(hx, hy);
          xdo('click', '1');
          const misses = [];
          for (let i = 0; i < PRESSES; ++i) {
            await key('End');
            if (!(await wholeInView(order[n - 1]))) misses.push(`End ${i + 1}: ${JSON.stringify(await standing())}`);
            if (i === 0) await saveShot(session, `scroll-${n}-${zoom * 100}-end`);
            await key('Home');
            const home = await standing();
            if (home.scrollTop !== 0 || !(await wholeInView(order[0]))) misses.push(`Home ${i + 1}: ${JSON.stringify(home)}`);
          }
          assert.deepEqual(misses, []);
        });

        if (n < 5000) return;

        it('the scrollbar\'s thumb dragged to the bottom shows the last vehicle', async () => {
          await session.execute('document.querySelector("main.content").scrollTop = 0; return true;');
          await settle();
          // The thumb of the content area's scrollbar, at its right edge, at the top.
          const [x, top, bottom] = await session.execute(
            `const m = document.querySelector('main.content'); const r = m.getBoundingClientRect();
             return [r.right - 4, r.top + 6, r.bottom - 2];`,
          );
          const at = (cssX, cssY) => [String(Math.round(cssX * zoom)), String(Math.round(cssY * zoom))];
          xdo('mousemove', '--window', win, ...at(x, top));
          xdo('mousedown', '1');
          for (let i = 1; i <= 20; ++i) xdo('mousemove', '--window', win, ...at(x, top + ((bottom - top) * i) / 20));
          xdo('mouseup', '1');
          await settle(0);
          await saveShot(session, `scroll-${n}-${zoom * 100}-thumb-bottom`);
          const seen = await standing();
          assert.ok(seen.scrollTop > seen.height / 2, `the thumb was not dragged: ${JSON.stringify(seen)}`);
          assert.ok(await wholeInView(order[n - 1]), JSON.stringify(seen));
        });

        it('a focused "edit" keeps the focus while the list scrolls away and back, and Tab goes on from it', async () => {
          await session.execute('document.querySelector("main.content").scrollTop = 2000; return true;');
          await settle();
          const name = await session.execute(`${VIEW} const b = rows.find((r) => r.getBoundingClientRect().top > view.top + 100).querySelector('button'); b.focus(); return b.getAttribute('aria-label');`);
          assert.match(name, /^edit /);
          const focused = () => session.execute('return document.activeElement?.getAttribute("aria-label") ?? null;');
          await wheel('5', 30);
          assert.equal(await focused(), name, 'scrolled away');
          assert.equal(await wholeInView(name.slice(5)), false, 'the row is out of view');
          await wheel('4', 30);
          assert.equal(await focused(), name, 'scrolled back');
          await wheel('5', 30);
          xdo('key', 'Tab');
          await waitFor('the focus on "clone"', async () => (await focused()) === `clone ${name.slice(5)}`, 10000);
          await settle();
          const seen = await session.execute(`${VIEW} const r = document.activeElement.getBoundingClientRect();
            return { top: r.top - view.top, bottom: r.bottom - view.top, height: m.clientHeight };`);
          assert.ok(seen.top >= -0.5 && seen.bottom <= seen.height + 0.5, `Tab brought the button into view: ${JSON.stringify(seen)}`);
          await session.execute('document.activeElement.blur(); return true;');
        });

        it('a resize keeps the vehicle at the top of the view there, and so does the width restored', async () => {
          await session.execute('const m = document.querySelector("main.content"); m.scrollTop = m.scrollHeight * 0.4; return true;');
          await settle();
          const start = await standing();
          await resizeZoomed(session, ...WIDE, zoom);
          await settle();
          const wide = await standing();
          await saveShot(session, `scroll-${n}-${zoom * 100}-resized`);
          await resizeZoomed(session, WIDTH, HEIGHT, zoom);
          await settle();
          const back = await standing();
          assert.deepEqual([wide.top.name, back.top.name], [start.top.name, start.top.name], JSON.stringify([start, wide, back]));
        });

        it('a clone that fails in the middle of the list says so beside its row, the button still under the pointer', async () => {
          await session.execute('const m = document.querySelector("main.content"); m.scrollTop = m.scrollHeight * 0.6; return true;');
          await settle();
          const button = await session.execute(
            `${VIEW} const tr = rows.find((r) => r.getBoundingClientRect().top > view.top + m.clientHeight * 0.7);
             const b = [...tr.querySelectorAll('button')].find((e) => e.textContent === 'clone');
             const r = b.getBoundingClientRect();
             return { name: b.getAttribute('aria-label'), x: r.left + r.width / 2, y: r.top + r.height / 2 };`,
          );
          // Another program holds the database's write lock for as long as it
          // runs: it says so once it has the lock.
          const other = spawn('sqlite3', [data.db], { stdio: ['pipe', 'pipe', 'ignore'] });
          const holding = new Promise((r) => other.stdout.on('data', (d) => String(d).includes('holding') && r()));
          other.stdin.write("BEGIN EXCLUSIVE;\nSELECT 'holding';\n");
          try {
            await holding;
            await pointAt(button.x, button.y);
            xdo('click', '1');
            const seen = await waitFor('the message', () =>
              session.execute(
                `${VIEW} const alert = m.querySelector('.vehicle-list [role=alert]');
                 if (!alert) return null;
                 const a = alert.getBoundingClientRect();
                 const under = document.elementFromPoint(arguments[0], arguments[1]);
                 const row = under?.closest('tr');
                 const beside = [row?.previousElementSibling, row?.nextElementSibling].some((s) => s?.contains(alert));
                 return { text: alert.textContent, inView: a.top >= view.top && a.bottom <= view.top + m.clientHeight,
                          under: under?.getAttribute('aria-label') ?? null, beside };`,
                [button.x, button.y],
              ), 30000);
            await saveShot(session, `scroll-${n}-${zoom * 100}-clone-failed`);
            assert.deepEqual(seen, { text: 'database is locked', inView: true, under: button.name, beside: true });
          } finally {
            other.stdin.end('ROLLBACK;\n');
            await new Promise((r) => other.once('exit', r));
          }
        });
      });
    }
  }
});
