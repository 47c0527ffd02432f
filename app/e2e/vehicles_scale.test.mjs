// The Vehicle Library at a shop's scale: 100 and 5,000 stored vehicles with
// four shocks each. However long the list, it draws the rows in view and a
// few beyond, and opening the screen, a keystroke in the editor, a save from
// the top and from the bottom of the list, a clone and a delete draw again
// only rows on screen, counted in the page (their timings are `make bench`'s).
// "edit" on the last of 100 rows shows the editor's heading in view with the
// row still under the pointer, and every row is reachable by scrolling and
// by Tab. Checked against the database file.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { endSession, launch, newDataHome, sql } from './harness.mjs';
import { pressTab, resizeZoomed } from './layout.mjs';
import { DRAWN, EDITOR_OPEN, ROW, SCROLL_TO, STEPS, copyOf, editRow, growingLibrary, libraryStep, shopVehicle } from './library.mjs';
import { clickText, openScreen, saveShot, waitForReady } from './page.mjs';
import { waitFor } from './webdriver.mjs';

const SIZES = [100, 5000];
// The list draws up to eight rows beyond each edge of the view, and its
// first forty before it has measured any.
const OVERSCAN = 8;
const UNMEASURED_ROWS = 40;

describe('the vehicle library at a shop\'s scale', { timeout: 1200000 }, () => {
  const library = growingLibrary(process.env.VORREL_WORK);

  for (const n of SIZES) {
    describe(`${n} vehicles`, () => {
      let session;
      let data;
      let order; // the rows' texts, most recently saved first
      before(async () => {
        library.store(n);
        data = newDataHome(`scale-${n}`, (dir) => library.copyTo(dir));
        session = await launch(data);
        await waitForReady(session);
        order = await session.execute('return window.__VORREL__.invoke("list_vehicles", {}).then((vs) => vs.map((v) => v.make + " " + v.model + " " + (v.year ?? "")))');
        assert.equal(order.length, n);
        await openScreen(session, 'Vehicles');
        await waitFor('the first row', async () => (await session.execute(DRAWN))[0] === order[0]);
      });
      after(async () => endSession(session, data));

      if (n === 100) {
        it('"edit" on the last row shows the editor\'s heading and first entries at once, the row still under the pointer', async () => {
          const scrolled = await session.execute(SCROLL_TO('m.scrollHeight'));
          const last = order[n - 1];
          const button = await waitFor('the last row drawn', () =>
            session.execute(
              `${ROW} const b = rowOf(arguments[0]) && [...rowOf(arguments[0]).querySelectorAll('button')].find((e) => e.textContent === 'edit');
               if (!b) return null;
               const r = b.getBoundingClientRect();
               return { top: r.top, x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2), innerHeight };`,
              [last],
            ),
          );
          assert.ok(button.y > 0 && button.y < button.innerHeight, JSON.stringify(button));
          await session.clickAt(button.x, button.y);
          await waitFor('the editor with its forms', () => session.execute(`return ${EDITOR_OPEN} && [...document.querySelectorAll('label')].filter((l) => l.textContent === 'Stroke (in)').length === 2;`));
          const seen = await session.execute(
            `const [x, y] = arguments;
             const box = (el) => { const r = el.getBoundingClientRect(); return [r.top, r.bottom]; };
             const heading = [...document.querySelectorAll('main.content h2')].find((h) => /^(New|Edit) vehicle$/.test(h.textContent));
             const make = [...document.querySelectorAll('label')].find((l) => l.textContent === 'Make').control;
             const under = document.elementFromPoint(x, y);
             return { heading: box(heading), make: box(make), makeValue: make.value, innerHeight,
                      scrollTop: document.querySelector('main.content').scrollTop,
                      under: under?.textContent, underRow: under?.closest('tr')?.cells[0].textContent };`,
            [button.x, button.y],
          );
          const inWindow = ([top, bottom]) => top >= 0 && bottom <= seen.innerHeight;
          assert.ok(inWindow(seen.heading) && inWindow(seen.make), JSON.stringify(seen));
          assert.equal(seen.makeValue, shopVehicle(0).make);
          assert.equal(seen.scrollTop, scrolled);
          assert.deepEqual([seen.under, seen.underRow], ['edit', last]);
          await saveShot(session, 'scale-100-edit-last-row');
          await clickText(session, 'Cancel');
        });

        it('shows every name whole in the smallest window, a long one on two lines, with its buttons in view', async () => {
          await resizeZoomed(session, 1100, 700, 1);
          await session.execute(SCROLL_TO(0));
          const rows = await session.execute(
            `return [...document.querySelectorAll('main.content tbody tr:not(.spacer)')].map((tr) => {
               const panel = tr.closest('.panel').getBoundingClientRect();
               const name = tr.cells[0];
               const text = document.createRange();
               text.selectNodeContents(name);
               const lines = Math.round(text.getBoundingClientRect().height / parseFloat(getComputedStyle(name).lineHeight));
               return { text: name.textContent, lines, whole: name.scrollWidth <= name.clientWidth,
                        inside: [...tr.querySelectorAll('button')].every((b) => b.getBoundingClientRect().right <= panel.right) };
             });`,
          );
          assert.deepEqual([...new Set(rows.map((r) => r.lines))].sort(), [1, 2], 'names of one and of two lines');
          for (const r of rows) assert.ok(r.whole && r.inside, JSON.stringify(r));
          await saveShot(session, 'scale-100-smallest-window');
        });

        // In the smallest window, where rows of one and of two lines alternate.
        it('every row is reached by scrolling, and by Tab from the row before it', async () => {
          // Scrolled down a window at a time, the rows drawn meet up and hold
          // the whole list in order (a row holding the focus stays drawn wherever the list is).
          await session.execute('document.activeElement?.blur(); return true;');
          const seen = [];
          for (let top = 0, end = false; !end; ) {
            const at = await session.execute(SCROLL_TO(top));
            for (const t of await session.execute(DRAWN)) if (!seen.includes(t)) seen.push(t);
            end = at < top;
            top = at + 500;
          }
          assert.deepEqual(seen, order);
          // From the first row's "edit", Tab goes through each row's three buttons.
          await session.execute(SCROLL_TO(0));
          await session.execute(`${ROW} rowOf(arguments[0]).querySelector('button').focus(); return true;`, [order[0]]);
          const rows = [order[0]];
          for (let i = 1; i < 3 * n; ++i) {
            const { seen: [row, button], outOfSight } = await pressTab(session, "return [el.closest('tr')?.cells[0].textContent ?? null, el.textContent];");
            assert.equal(button, ['edit', 'clone', 'del'][i % 3], `press ${i}`);
            assert.equal(outOfSight, null, `press ${i} on ${row}`);
            if (rows[rows.length - 1] !== row) rows.push(row);
          }
          assert.deepEqual(rows, order);
          await resizeZoomed(session, 1440, 900, 1);
        });
      }

      it('draws the rows in view and the overscan alone, at the top, in the middle and at the end', async () => {
        // A row holding the focus (left by the walk above) stays drawn wherever the list is.
        await session.execute('document.activeElement?.blur(); return true;');
        for (const where of ['0', 'm.scrollHeight / 2', 'm.scrollHeight']) {
          await session.execute(SCROLL_TO(where));
          const rows = await session.execute(
            `const m = document.querySelector('main.content');
             const top = m.getBoundingClientRect().top + m.clientTop, bottom = top + m.clientHeight;
             const drawn = [...m.querySelectorAll('tbody tr:not(.spacer)')];
             return { drawn: drawn.length, inView: drawn.filter((r) => { const b = r.getBoundingClientRect(); return b.bottom > top && b.top < bottom; }).length };`,
          );
          assert.ok(rows.inView > 0 && rows.drawn <= rows.inView + 2 * OVERSCAN, `${where}: ${JSON.stringify(rows)}`);
        }
      });

      it('draws again only rows on screen for a keystroke, saves from the top and the bottom, a clone and a delete', async () => {
        // The rows React drew for a step, by their text, each with how often.
        const rendered = (step) =>
          session.execute(
            `const [drawn] = arguments;
             return window.__VORREL__.invoke('list_vehicles', {}).then((vs) => {
               const text = new Map(vs.map((v) => [v.id, (v.make + ' ' + v.model + ' ' + (v.year ?? '')).trimEnd()]));
               return drawn.map(([id, times]) => [text.get(id) ?? id, times]);
             });`,
            [Object.entries(step.rendered)],
          );
        // Each row drawn was on screen before or after the step, and drawn
        // once; at most one came into the table: the one the change brings in.
        const onScreenOnly = async (what, step) => {
          const onScreen = new Set([...step.before, ...step.after]);
          const drawn = await rendered(step);
          assert.deepEqual(drawn.filter(([text, times]) => !onScreen.has(text) || times !== 1), [], what);
          assert.ok(drawn.length > 0 && drawn.length <= step.before.length + 1 && step.added <= 1, `${what}: ${drawn.length} rows drawn of ${step.before.length}, ${step.added} added`);
        };

        // With nothing focused: a focused row would stay drawn after its vehicle moved away.
        await session.execute('document.activeElement?.blur(); return true;');
        await editRow(session, order[0], 'top');
        const typed = await libraryStep(session, STEPS.keystroke(1002));
        assert.deepEqual(await rendered(typed), [], 'a keystroke in the editor');
        await onScreenOnly('a save from the top', await libraryStep(session, STEPS.save(order[0], 'top')));

        const last = order.pop();
        await editRow(session, last, 'bottom');
        await onScreenOnly('a save from the bottom', await libraryStep(session, STEPS.save(last, 'bottom')));
        order.unshift(last);
        assert.equal((await session.execute(DRAWN)).includes(order[0]), false, 'the saved vehicle gone from the rows at the bottom');

        await session.execute(SCROLL_TO(0));
        await onScreenOnly('a clone', await libraryStep(session, STEPS.clone(n, order[0])));
        await onScreenOnly('a delete', await libraryStep(session, STEPS.del(n, copyOf(order[0]))));

        // Opened anew, the list draws its first rows unmeasured, then those in view.
        await openScreen(session, 'Valving Session');
        const opened = await libraryStep(session, STEPS.open(n, order[0]));
        const drawn = await rendered(opened);
        assert.ok(drawn.length <= UNMEASURED_ROWS && drawn.every(([, times]) => times === 1), JSON.stringify(drawn));
        assert.deepEqual(opened.after.slice(0, 3), order.slice(0, 3));
        assert.equal(sql(data.db, 'SELECT count(*) FROM vehicles'), String(n));
        assert.equal(sql(data.db, 'SELECT count(*) FROM shocks'), String(4 * n));
      });
    });
  }
});
