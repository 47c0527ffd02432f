// A shop's vehicle library for the journeys: thousands of vehicles with four
// shocks each, stored before the app starts by the vorrel-invoke beside the
// app's executable (the same commands the page sends, without a window); the
// list's rows as the page draws them, and the steps a shop waits for, run
// with what each cost the page in time and in rows drawn.
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { CORNERS, coilover, truck } from './garage.mjs';
import { timeInPage } from './page.mjs';
import { waitFor } from './webdriver.mjs';

const MAKES = [
  ['Toyota', 'Tacoma'],
  ['Ford', 'Raptor'],
  ['Jeep', 'Gladiator'],
  ['Chevrolet', 'Colorado ZR2'],
  ['Nissan', 'Frontier Pro-4X'],
  ['Ram', 'TRX'],
];

// The i-th vehicle of a seeded library: a make of the list and a model
// numbered so that every row reads differently.
export function shopVehicle(i) {
  const [make, model] = MAKES[i % MAKES.length];
  return { ...truck(`veh-shop-${String(i).padStart(5, '0')}`, make, `${model} #${i}`), year: 2000 + (i % 25) };
}

const SHOCKS = CORNERS.map((corner) => [corner, coilover(corner.startsWith('Front'))]);

// A library that grows: store(n) adds the vehicles up to n (with their four
// setups each) to one database file, and copyTo(dir) puts a copy of it in an
// app's data directory, so that 100, 1,000 and 5,000 vehicles cost 5,000
// vehicles' seeding in all. Journeys that grow libraries of their own in
// the same work folder name their files apart.
export function growingLibrary(workDir, name = 'library-seed') {
  const invoke = join(dirname(process.env.VORREL_BIN), 'vorrel-invoke');
  const db = join(workDir, `${name}.sqlite`);
  let stored = 0;
  return {
    store(n) {
      const lines = [];
      for (let i = stored; i < n; ++i) {
        const vehicle = shopVehicle(i);
        lines.push(JSON.stringify({ cmd: 'save_vehicle', args: { vehicle } }));
        for (const [corner, shock] of SHOCKS) {
          lines.push(JSON.stringify({ cmd: 'save_shock', args: { vehicleId: vehicle.id, corner, shock } }));
        }
      }
      const out = execFileSync(invoke, ['--db', db], { input: `${lines.join('\n')}\n`, encoding: 'utf8', maxBuffer: 1 << 26, timeout: 600000 });
      const failed = out.split('\n').filter((l) => l !== '' && !l.startsWith('{"ok"'));
      if (failed.length > 0) throw new Error(`seeding failed: ${failed[0]}`);
      stored = n;
    },
    // vorrel-invoke has closed the file, so its log is folded in; a -wal
    // left beside it is copied too.
    copyTo(appDir) {
      for (const suffix of ['', '-wal']) {
        if (existsSync(db + suffix)) copyFileSync(db + suffix, join(appDir, `vorrel.sqlite${suffix}`));
      }
    },
  };
}

// In the page: the drawn row of the list whose first cell reads `text`, or undefined.
export const ROW = `const rowOf = (text) => [...document.querySelectorAll('main.content tr')].find((r) => r.cells[0]?.textContent === text);`;
export const EDITOR_OPEN = `[...document.querySelectorAll('main.content h2')].some((h) => /^(New|Edit) vehicle$/.test(h.textContent))`;
// In the page: the texts of the drawn rows, in order.
export const DRAWN = `return [...document.querySelectorAll('main.content tbody tr:not(.spacer)')].map((r) => r.cells[0].textContent);`;
// Scrolls the page's content area and answers where it went, once the rows
// for that place are drawn (the list draws them as it hears the scroll).
export const SCROLL_TO = (where) => `const m = document.querySelector('main.content'); m.scrollTop = ${where};
  return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(m.scrollTop))));`;
// The list's heading reads `count` vehicles and the row reading `top` is drawn.
const listShown = (count, top) =>
  `${ROW} return [...document.querySelectorAll('main.content h2')].some((h) => h.textContent === ${JSON.stringify(`Vehicles (${count})`)}) && !!rowOf(${JSON.stringify(top)});`;
const button = (row, text) => `${ROW} [...rowOf(${JSON.stringify(row)}).querySelectorAll('button')].find((b) => b.textContent === ${JSON.stringify(text)}).click();`;

// The steps of the library a shop waits for, each an act (a script body)
// and what shows it done (one returning true), for libraryStep.
export const STEPS = {
  open: (n, first) => ({
    act: `[...document.querySelectorAll('aside.sidebar nav button')].find((b) => b.textContent === 'Vehicles').click();`,
    done: listShown(n, first),
  }),
  // The front axle mass typed in the editor, drawn once the sprung hint follows it.
  keystroke: (kg) => ({
    act: `const el = [...document.querySelectorAll('label')].find((l) => l.textContent === 'Front axle').control;
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, '${kg}');
      el.dispatchEvent(new Event('input', { bubbles: true }));`,
    done: `return !!document.querySelector('main.content .field.hint')?.textContent.startsWith('Sprung/corner ≈ ${kg / 2 - 95} kg front');`,
  }),
  // Saved from the top, the vehicle stays the first row; from the bottom, it
  // leaves the rows in view (it goes to the top).
  save: (text, from) => ({
    act: `[...document.querySelectorAll('button')].find((b) => b.textContent === 'Save vehicle').click();`,
    done: from === 'top'
      ? `return !(${EDITOR_OPEN}) && document.querySelector('main.content tbody tr:not(.spacer)')?.cells[0]?.textContent === ${JSON.stringify(text)};`
      : `${ROW} return !(${EDITOR_OPEN}) && !rowOf(${JSON.stringify(text)});`,
  }),
  clone: (n, text) => ({ act: button(text, 'clone'), done: listShown(n + 1, copyOf(text)) }),
  del: (n, text) => ({
    act: button(text, 'del'),
    done: `${ROW} return [...document.querySelectorAll('main.content h2')].some((h) => h.textContent === ${JSON.stringify(`Vehicles (${n})`)}) && !rowOf(${JSON.stringify(text)});`,
  }),
};
// The row of a vehicle's clone: its make marked as a copy.
export const copyOf = (text) => text.replace(/^(\S+)/, '$1 (copy)');

// Opens the editor on the row reading `text` (the list scrolled to its top
// or bottom first) and waits for its forms.
export async function editRow(session, text, scroll) {
  await session.execute(SCROLL_TO(scroll === 'bottom' ? 'm.scrollHeight' : '0'));
  await waitFor(`the row ${text}`, () => session.execute(`${ROW} return !!rowOf(arguments[0]);`, [text]));
  await session.execute(`${ROW} [...rowOf(arguments[0]).querySelectorAll('button')].find((b) => b.textContent === 'edit').click(); return true;`, [text]);
  await waitFor('the editor with its forms', () =>
    session.execute(`return ${EDITOR_OPEN} && [...document.querySelectorAll('label')].filter((l) => l.textContent === 'Stroke (in)').length === 2;`));
}

// Runs a step (of STEPS) through timeInPage and answers what it cost: the
// milliseconds from the act to the drawn result, and from the last command's
// answer to it (the page's own share; the reply events are heard on the
// window in their capture phase, ahead of the bridge's own listener); the
// rows drawn before and after it, by their text; the rows React drew on the
// way, by vehicle id and times (the page counts them under automation); and
// how many rows were put into the table anew.
export async function libraryStep(session, { act, done }) {
  const total = await timeInPage(
    session,
    `window.__step = { start: performance.now(), answers: [], added: 0, before: (() => { ${DRAWN} })() };
     window.__heard = () => window.__step.answers.push(performance.now());
     window.addEventListener('vorrel:reply', window.__heard, true);
     const rows = (n) => (n.nodeName === 'TR' ? [n] : n.querySelectorAll ? [...n.querySelectorAll('tr')] : []);
     window.__added = new MutationObserver((changes) => {
       for (const c of changes) for (const n of c.addedNodes) window.__step.added += rows(n).filter((r) => !r.classList.contains('spacer') && r.closest('tbody')).length;
     });
     window.__added.observe(document.querySelector('main.content'), { subtree: true, childList: true });
     delete window.__VORREL_RENDERS__;
     ${act}`,
    done,
  );
  // Two frames more: the window of rows the list works out after drawing is drawn too.
  const step = await session.execute(`return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => {
      window.removeEventListener('vorrel:reply', window.__heard, true);
      window.__added.disconnect();
      const s = window.__step;
      r({ answers: s.answers.map((t) => t - s.start), added: s.added, before: s.before, after: (() => { ${DRAWN} })(),
          rendered: window.__VORREL_RENDERS__?.vehicles ?? {} });
    })));`);
  const last = step.answers[step.answers.length - 1] ?? 0;
  return { total_ms: total, page_ms: total - last, answers: step.answers.length, ...step };
}
