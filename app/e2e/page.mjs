// What the screen journeys do in the page: find by visible text, type the
// way React hears it, save screenshots, and time a step in the page itself.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { assertAccessible } from './axe.mjs';
import { ARTIFACTS, screenshot } from './harness.mjs';
import { HANG_MS, waitFor } from './webdriver.mjs';

// In the page: el, the index-th element matching css whose trimmed text is
// exactly `text`, from the arguments [css, text, index].
const BY_TEXT = `const [css, text, index] = arguments;
  const el = [...document.querySelectorAll(css)].filter((e) => e.textContent.trim() === text)[index];`;

// Clicks the button (or other element matching css) whose trimmed text is
// exactly `text`, the index-th of them when several read the same, once it
// is there and enabled: a screen disables its buttons while a command it
// sent is out, and a click on a disabled button is lost.
export async function clickText(session, text, css = 'button', index = 0) {
  await waitFor(`an enabled ${css} reading "${text}" [${index}]`, () =>
    session.execute(`${BY_TEXT} if (!el || el.disabled) return false; el.click(); return true;`, [css, text, index]));
}

// Waits until that element is there and enabled, for a click that does not
// go through clickText.
export function waitForEnabled(session, text, css = 'button', index = 0) {
  return waitFor(`an enabled ${css} reading "${text}" [${index}]`, () =>
    session.execute(`${BY_TEXT} return !!el && !el.disabled;`, [css, text, index]));
}

// Sets an input, select or textarea through the native value setter and
// fires input and change, so React's controlled fields see the edit (W3C
// clear/type does not notify React, and the driver drops typed line breaks).
export async function setValue(session, css, value, index = 0) {
  const ok = await session.execute(
    `const [css, value, index] = arguments;
     const el = document.querySelectorAll(css)[index];
     if (!el) return false;
     const proto = Object.getPrototypeOf(el);
     Object.getOwnPropertyDescriptor(proto, 'value').set.call(el, String(value));
     el.dispatchEvent(new Event('input', { bubbles: true }));
     el.dispatchEvent(new Event('change', { bubbles: true }));
     return true;`,
    [css, value, index],
  );
  if (!ok) throw new Error(`no element ${css} [${index}]`);
}

// The visible text of the first element matching css, or null.
export function textOf(session, css) {
  return session.execute('const el = document.querySelector(arguments[0]); return el ? el.innerText : null;', [css]);
}

// The screen's message in its alert place (an error panel, a line under a
// chart); null while none is shown.
export const alertText = (session) => textOf(session, 'main.content [role=alert]');

export function waitForText(session, css, pattern, timeoutMs = HANG_MS) {
  return waitFor(`${css} to read ${pattern}`, async () => {
    const t = await textOf(session, css);
    return t !== null && (pattern instanceof RegExp ? pattern.test(t) : t.includes(pattern)) && t;
  }, timeoutMs);
}

// Saves what the window shows as {name}.png, then checks that state of the
// screen with the accessibility rules: every screen state a journey keeps a
// picture of is one a screen reader must be able to use too.
export async function saveShot(session, name) {
  const file = join(ARTIFACTS(), `${name}.png`);
  writeFileSync(file, await screenshot(session));
  await assertAccessible(session, name);
  return file;
}

// Times one step in the page: `act` (a script body) runs after t0, then the
// clock stops at the first animation frame after `done` (a script body
// returning a truthy value) holds, checked on every DOM change. Answers
// milliseconds, or throws when `done` does not hold within timeoutMs.
export function timeInPage(session, act, done, timeoutMs = HANG_MS) {
  return session.execute(
    `const [act, done, timeoutMs] = arguments;
     const actFn = new Function(act), doneFn = new Function(done);
     return new Promise((resolve, reject) => {
       let settled = false;
       const finish = () => {
         if (settled || !doneFn()) return;
         settled = true;
         observer.disconnect();
         requestAnimationFrame(() => resolve(performance.now() - t0));
       };
       const observer = new MutationObserver(finish);
       observer.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
       setTimeout(() => { if (!settled) { settled = true; observer.disconnect(); reject('timed out: ' + done); } }, timeoutMs);
       const t0 = performance.now();
       actFn();
       finish();
     });`,
    [act, done, timeoutMs],
    timeoutMs + 5000,
  );
}

// p50 / p99 (nearest rank) of a list of milliseconds.
export function percentiles(xs) {
  const s = [...xs].sort((a, b) => a - b);
  const at = (p) => s[Math.min(s.length - 1, Math.ceil((p / 100) * s.length) - 1)];
  return { n: s.length, p50_ms: at(50), p99_ms: at(99), max_ms: s[s.length - 1] };
}

// Writes a timing summary beside the screenshots and prints it.
export function reportTiming(name, summary) {
  writeFileSync(join(ARTIFACTS(), `${name}.json`), JSON.stringify(summary, null, 2));
  console.log(`${name}: ${JSON.stringify(summary)}`);
}

// Start-up has finished: the page is there and no longer shows "Loading core…".
export const READY = `(() => {
  const m = document.querySelector('main.content');
  return !!m && m.textContent.trim() !== 'Loading core…';
})()`;
export function waitForReady(session, timeoutMs = HANG_MS) {
  return waitFor('the page to be ready', () => session.execute(`return ${READY};`), timeoutMs);
}

export async function openScreen(session, label) {
  await clickText(session, label, 'aside.sidebar nav button');
  await waitFor(`the ${label} screen`, async () => (await textOf(session, 'main.content')) !== null);
}

// Sets the control of the index-th label whose trimmed text is `text` (or,
// with prefix, starts with it: labels that show a changing value), through
// the same native setter and events as setValue.
export async function setByLabel(session, text, value, { index = 0, prefix = false } = {}) {
  const ok = await session.execute(
    `const [text, value, index, prefix] = arguments;
     const el = [...document.querySelectorAll('label')]
       .filter((l) => (prefix ? l.textContent.trim().startsWith(text) : l.textContent.trim() === text))
       .map((l) => l.control)[index];
     if (!el) return false;
     Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, String(value));
     el.dispatchEvent(new Event('input', { bubbles: true }));
     el.dispatchEvent(new Event('change', { bubbles: true }));
     return true;`,
    [text, value, index, prefix],
  );
  if (!ok) throw new Error(`no control labelled "${text}" [${index}]`);
}

// The values of the controls of every label whose trimmed text is `text`, in page order.
export function valuesByLabel(session, text) {
  return session.execute(
    `return [...document.querySelectorAll('label')]
       .filter((l) => l.textContent.trim() === arguments[0] && l.control)
       .map((l) => l.control.value);`,
    [text],
  );
}

// Clicks the button reading `button` in the table row whose text includes `rowText`.
export async function clickInRow(session, rowText, button) {
  const ok = await session.execute(
    `const [rowText, button] = arguments;
     const row = [...document.querySelectorAll('tr')].find((r) => r.innerText.includes(rowText));
     const el = row && [...row.querySelectorAll('button')].find((b) => b.textContent.trim() === button);
     if (!el) return false;
     el.click();
     return true;`,
    [rowText, button],
  );
  if (!ok) throw new Error(`no "${button}" in a row reading "${rowText}"`);
}

// Types `text` as keys at the end of the control of the index-th label whose
// trimmed text is `text`: the real keyboard path, focus included.
export async function typeByLabel(session, label, text, index = 0) {
  const el = await session.elementFrom(
    `return [...document.querySelectorAll('label')].filter((l) => l.textContent.trim() === arguments[0])[arguments[1]]?.control ?? null;`,
    [label, index],
  );
  if (!el) throw new Error(`no control labelled "${label}" [${index}]`);
  await session.sendKeys(el, text);
}

// The visible text of the .panel whose h2 heading reads exactly `heading`, or null.
export function panelText(session, heading) {
  return session.execute(
    `const panel = [...document.querySelectorAll('.panel')].find(
       (p) => p.querySelector('h2') && p.querySelector('h2').textContent.trim() === arguments[0]);
     return panel ? panel.innerText : null;`,
    [heading],
  );
}

// Waits until the panel headed `heading` is shown (or, with present false, gone); answers its text.
export function waitForPanel(session, heading, present = true, timeoutMs = HANG_MS) {
  return waitFor(`the "${heading}" panel ${present ? 'shown' : 'gone'}`, async () => {
    const t = await panelText(session, heading);
    return present ? t : t === null;
  }, timeoutMs);
}

// Scrolls the panel headed `heading` into view (block as scrollIntoView
// takes it), so that a screenshot shows it.
export async function scrollToPanel(session, heading, block = 'end') {
  const ok = await session.execute(
    `const [heading, block] = arguments;
     const panel = [...document.querySelectorAll('.panel')].find(
       (p) => p.querySelector('h2') && p.querySelector('h2').textContent.trim() === heading);
     if (!panel) return false;
     panel.scrollIntoView({ block });
     return true;`,
    [heading, block],
  );
  if (!ok) throw new Error(`no panel headed "${heading}"`);
}

// Backspace, enough of it to empty any entry the journeys type into.
export const ERASE = '\uE003'.repeat(12);

// The value of the control of the index-th label reading `label`, and
// whether it holds text the browser could not read (its value is then "").
export function entryState(session, label, index = 0) {
  return session.execute(
    `const el = [...document.querySelectorAll('label')].filter((l) => l.textContent.trim() === arguments[0])[arguments[1]].control;
     return [el.value, el.validity.badInput];`,
    [label, index],
  );
}

// Empties that control and types `text` on the keyboard; answers entryState.
export async function retypeByLabel(session, label, text, index = 0) {
  await typeByLabel(session, label, `${ERASE}${text}`, index);
  return entryState(session, label, index);
}

// From now on, every command the page sends, as { name, args }, seen on the
// bridge's own DOM events; sentCommands answers them. The listeners are
// added once per page and also keep the commands still waiting for their
// answers, for waitForAnswers.
export const recordCommands = (session) =>
  session.execute(`if (!window.__inFlight) {
      window.__inFlight = new Set();
      document.addEventListener('vorrel:invoke', (e) => {
        const m = JSON.parse(e.detail);
        window.__sent.push({ name: m.name, args: m.args });
        window.__inFlight.add(m.id);
      });
      document.addEventListener('vorrel:reply', (e) => window.__inFlight.delete(JSON.parse(e.detail).id));
    }
    window.__sent = [];
    return true;`);
export const sentCommands = (session) => session.execute('return window.__sent');

// Waits until every command the page sent since recordCommands has its
// answer and none went out over the next two animation frames: what an
// answer sets off (the render, an effect that sends the next command) has
// happened by then.
export function waitForAnswers(session, what = 'the answers', timeoutMs = HANG_MS) {
  return waitFor(what, () =>
    session.execute(`const sent = window.__sent.length;
      const idle = () => window.__inFlight.size === 0 && window.__sent.length === sent;
      if (!idle()) return false;
      return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(idle()))));`),
  timeoutMs);
}

// Where the message (a paragraph) reading `text` inside the panel headed
// `heading` lies on screen, with the text of the elements before and after
// it and the window's inner size; null when the panel shows no such message.
export const messageIn = (session, heading, text) =>
  session.execute(
    `const [heading, text] = arguments;
     const panel = [...document.querySelectorAll('.panel')].find((p) => p.querySelector('h2')?.textContent === heading);
     const m = panel && [...panel.querySelectorAll('p')].find((p) => p.textContent === text);
     if (!m) return null;
     const r = m.getBoundingClientRect();
     return { top: r.top, bottom: r.bottom, left: r.left, right: r.right, before: m.previousElementSibling?.innerText ?? null,
              after: m.nextElementSibling?.textContent ?? null, innerWidth, innerHeight };`,
    [heading, text],
  );

// Where the index-th element matching css whose trimmed text is `text` lies
// on screen (viewport pixels), with its centre rounded for a pointer, beside
// the window's inner size; `block` ('center', 'end', …) scrolls it into view
// first, as scrollIntoView takes it. Throws when there is no such element.
export async function boxOf(session, css, text, { index = 0, block = null } = {}) {
  const box = await session.execute(
    `const [css, text, index, block] = arguments;
     const el = [...document.querySelectorAll(css)].filter((e) => e.textContent.trim() === text)[index];
     if (!el) return null;
     if (block) el.scrollIntoView({ block, inline: 'nearest' });
     const r = el.getBoundingClientRect();
     return { top: r.top, bottom: r.bottom, left: r.left, right: r.right,
              x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2), innerWidth, innerHeight };`,
    [css, text, index, block],
  );
  if (!box) throw new Error(`no ${css} reading "${text}" [${index}]`);
  return box;
}
