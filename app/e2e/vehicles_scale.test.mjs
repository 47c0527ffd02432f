// The Vehicle Library at a shop's scale: 100, 1,000 and 5,000 stored
// vehicles with four shocks each. Times, in the page, opening the screen,
// saving a vehicle from the top and from the bottom of the list, cloning,
// deleting and a keystroke in the editor, each from the click to the drawn
// result, with the page's own share after the last answer; the figures are
// artefacts. "edit" on the last of 100 rows shows the editor's heading in
// view with the row still under the pointer, and every row is reachable by
// scrolling and by Tab. Checked against the database file.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { endSession, launch, newDataHome, sql } from './harness.mjs';
import { pressTab, resizeZoomed } from './layout.mjs';
import { growingLibrary, shopVehicle } from './library.mjs';
import { clickText, openScreen, percentiles, reportTiming, saveShot, timeInPage, waitForReady } from './page.mjs';
import { waitFor } from './webdriver.mjs';

const SIZES = [100, 1000, 5000];
const SAMPLES = 9;
const KEYSTROKES = 20;

// In the page: the drawn row of the list whose first cell reads `text`, or undefined.
const ROW = `const rowOf = (text) => [...document.querySelectorAll('main.content tr')].find((r) => r.cells[0]?.textContent === text);`;
const rowText = (v) => `${v.make} ${v.model} ${v.year ?? ''}`.trimEnd();
const EDITOR_OPEN = `[...document.querySelectorAll('main.content h2')].some((h) => /^(New|Edit) vehicle$/.test(h.textContent))`;

// Times one step with timeInPage, and also when the last answer of a
// command came: the page's own share is the time from that answer (before
// the page reads it) to the drawn result. The reply events are heard on the
// window in their capture phase, ahead of the bridge's own listener.
async function timeStep(session, act, done) {
  const total = await timeInPage(
    session,
    `window.__step = { start: performance.now(), answers: [] };
     window.__heard = () => window.__step.answers.push(performance.now());
     window.addEventListener('vorrel:reply', window.__heard, true);
     ${act}`,
    done,
    30000,
  );
  const answers = await session.execute(`window.removeEventListener('vorrel:reply', window.__heard, true);
    return window.__step.answers.map((t) => t - window.__step.start);`);
  return { total_ms: total, page_ms: total - (answers[answers.length - 1] ?? 0), answers: answers.length };
}

const summary = (samples) => ({
  total: percentiles(samples.map((s) => s.total_ms)),
  page_after_last_answer: percentiles(samples.map((s) => s.page_ms)),
  answers: samples[0]?.answers ?? 0,
});

// In the page: the texts of the drawn rows, in order.
const DRAWN = `return [...document.querySelectorAll('main.content tbody tr:not(.spacer)')].map((r) => r.cells[0].textContent);`;
// Scrolls the page's content area and answers where it went, once the rows
// for that place are drawn (the list draws them as it hears the scroll).
const SCROLL_TO = (where) => `const m = document.querySelector('main.content'); m.scrollTop = ${where};
  return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(m.scrollTop))));`;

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

      it('times opening, saving from the top and the bottom, clone, delete and a keystroke', async () => {
        const heading = `Vehicles (${n})`;
        const figures = {};
        const listShown = (count, top) =>
          `${ROW} return [...document.querySelectorAll('main.content h2')].some((h) => h.textContent === ${JSON.stringify(`Vehicles (${count})`)}) && !!rowOf(${JSON.stringify(top)});`;
        const nav = (label) => `[...document.querySelectorAll('aside.sidebar nav button')].find((b) => b.textContent === ${JSON.stringify(label)}).click();`;

        const open = [];
        for (let i = 0; i < SAMPLES; ++i) {
          await openScreen(session, 'Valving Session');
          await waitFor('the session screen', () => session.execute(`return !!document.querySelector('main.content h1')?.textContent.includes('Valving Session');`));
          open.push(await timeStep(session, nav('Vehicles'), listShown(n, order[0])));
        }
        figures.open = summary(open);
        await saveShot(session, `scale-${n}-01-open`);

        // Opens the editor on the row reading `text` (scrolled to first) and waits for its forms.
        const edit = async (text, scroll) => {
          await session.execute(SCROLL_TO(scroll === 'bottom' ? 'm.scrollHeight' : '0'));
          await waitFor(`the row ${text}`, () => session.execute(`${ROW} return !!rowOf(arguments[0]);`, [text]));
          await session.execute(`${ROW} [...rowOf(arguments[0]).querySelectorAll('button')].find((b) => b.textContent === 'edit').click(); return true;`, [text]);
          await waitFor('the editor with its forms', () => session.execute(`return ${EDITOR_OPEN} && [...document.querySelectorAll('label')].filter((l) => l.textContent === 'Stroke (in)').length === 2;`));
        };
        // Saved from the top, the vehicle stays the first row; from the
        // bottom, it leaves the rows in view (it goes to the top).
        const saveAndWait = (text, from) =>
          timeStep(
            session,
            `[...document.querySelectorAll('button')].find((b) => b.textContent === 'Save vehicle').click();`,
            from === 'top'
              ? `return !(${EDITOR_OPEN}) && document.querySelector('main.content tbody tr:not(.spacer)')?.cells[0]?.textContent === ${JSON.stringify(text)};`
              : `${ROW} return !(${EDITOR_OPEN}) && !rowOf(${JSON.stringify(text)});`,
          );

        // Keystrokes: the front axle mass, drawn once the sprung hint follows it.
        await edit(order[0], 'top');
        const keys = [];
        for (let i = 0; i < KEYSTROKES; ++i) {
          const kg = 1000 + 2 * (i + 1);
          keys.push(
            await timeStep(
              session,
              `const el = [...document.querySelectorAll('label')].find((l) => l.textContent === 'Front axle').control;
               Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, '${kg}');
               el.dispatchEvent(new Event('input', { bubbles: true }));`,
              `return !!document.querySelector('main.content .field.hint')?.textContent.startsWith('Sprung/corner ≈ ${kg / 2 - 95} kg front');`,
            ),
          );
        }
        figures.keystroke = summary(keys);

        const top = [];
        for (let i = 0; i < SAMPLES; ++i) {
          if (i > 0) await edit(order[0], 'top');
          top.push(await saveAndWait(order[0], 'top'));
        }
        figures.save_top = summary(top);

        const bottom = [];
        for (let i = 0; i < SAMPLES; ++i) {
          const last = order.pop();
          await edit(last, 'bottom');
          bottom.push(await saveAndWait(last, 'bottom'));
          order.unshift(last);
        }
        figures.save_bottom = summary(bottom);
        await saveShot(session, `scale-${n}-02-saved-bottom`);
        assert.equal((await session.execute(DRAWN)).includes(order[0]), false);

        const clones = [];
        const deletes = [];
        for (let i = 0; i < SAMPLES; ++i) {
          await session.execute(SCROLL_TO(0));
          const copy = order[0].replace(/^(\S+)/, '$1 (copy)');
          clones.push(
            await timeStep(
              session,
              `${ROW} [...rowOf(${JSON.stringify(order[0])}).querySelectorAll('button')].find((b) => b.textContent === 'clone').click();`,
              listShown(n + 1, copy),
            ),
          );
          deletes.push(
            await timeStep(
              session,
              `${ROW} [...rowOf(${JSON.stringify(copy)}).querySelectorAll('button')].find((b) => b.textContent === 'del').click();`,
              `${ROW} return [...document.querySelectorAll('main.content h2')].some((h) => h.textContent === ${JSON.stringify(heading)}) && !rowOf(${JSON.stringify(copy)});`,
            ),
          );
        }
        figures.clone = summary(clones);
        figures.delete = summary(deletes);
        reportTiming(`vehicles-scale-${n}`, { vehicles: n, ...figures });
        // The one ratio held within this run: a vehicle saved from the bottom
        // moves every row above it in the list's order, which costs the page
        // little more than one saved from the top. Three times as much and two
        // frames leave room for a busy machine and for the window drawn anew,
        // every row in view having moved up; drawing every row took eight times.
        const share = (f) => f.page_after_last_answer.p50_ms;
        assert.ok(share(figures.save_bottom) <= 3 * share(figures.save_top) + 34, JSON.stringify([figures.save_bottom, figures.save_top]));
        assert.deepEqual(await session.execute(DRAWN).then((d) => d.slice(0, 3)), order.slice(0, 3));
        assert.equal(sql(data.db, 'SELECT count(*) FROM vehicles'), String(n));
        assert.equal(sql(data.db, 'SELECT count(*) FROM shocks'), String(4 * n));
      });
    });
  }
});
