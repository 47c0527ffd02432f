// What the layout journeys look for on a screen: an entry or drop-down too
// narrow for its text, a control that lies outside its panel or its scroll
// area, and a control that Tab focuses out of sight. Measured in the page
// with the boxes the web view laid out, in CSS pixels.
import { waitFor } from './webdriver.mjs';

// The desktop's text scaling zooms the page (devicePixelRatio stays 1): a
// window W device pixels wide lays out W / zoom CSS pixels wide. Resizes the
// window and waits until the page lays out at that size over `zoom`;
// answers the page's [innerWidth, innerHeight].
export async function resizeZoomed(session, width, height, zoom) {
  const rect = await session.cmd('POST', '/window/rect', { width, height }).catch(() => session.windowRect());
  const want = [Math.floor(rect.width / zoom), Math.floor(rect.height / zoom)];
  return waitFor(`the page at the window's ${rect.width} x ${rect.height} over ${zoom}`, async () => {
    const size = await session.execute('return [innerWidth, innerHeight]');
    return Math.abs(size[0] - want[0]) <= 1 && Math.abs(size[1] - want[1]) <= 1 && size;
  });
}

// In the page: the problems of the screen's layout, each a line naming the
// control (its label, title, text or value) and what is wrong with it.
const FIND_CUTS = `
  const main = document.querySelector('main.content');
  const canvas = document.createElement('canvas').getContext('2d');
  const textWidth = (el, text) => {
    const s = getComputedStyle(el);
    canvas.font = s.fontStyle + ' ' + s.fontWeight + ' ' + s.fontSize + ' ' + s.fontFamily;
    return canvas.measureText(text).width;
  };
  const px = (v) => parseFloat(v) || 0;
  const shown = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
  const nameOf = (el) => {
    const label = el.labels?.[0]?.textContent.trim() || el.getAttribute('aria-label') || el.title || el.placeholder;
    return (label || el.textContent.trim() || el.value || el.tagName).slice(0, 40) + ' [' + el.tagName.toLowerCase() + ']';
  };
  const clips = (el) => { const s = getComputedStyle(el); return s.overflowX !== 'visible' || s.overflowY !== 'visible'; };
  const problems = [];
  for (const el of main.querySelectorAll('input, select, textarea')) {
    if (!shown(el) || el.type === 'range' || el.type === 'file') continue;
    if (el.tagName === 'SELECT') {
      // A drop-down draws its chosen text in its content box, the arrow in its padding.
      const s = getComputedStyle(el);
      const text = el.selectedOptions[0]?.textContent ?? '';
      const need = textWidth(el, text);
      const has = el.clientWidth - px(s.paddingLeft) - px(s.paddingRight);
      if (need > has + 0.5) problems.push(nameOf(el) + ': "' + text + '" needs ' + need.toFixed(1) + ' px, has ' + has.toFixed(1));
    } else if (el.scrollWidth > el.clientWidth + 1) {
      // An entry scrolls what it cannot show: its text, its padding and a
      // number's spin buttons (the caret takes one pixel more).
      problems.push(nameOf(el) + ': "' + el.value + '" is cut (' + el.scrollWidth + ' px wide in ' + el.clientWidth + ')');
    }
  }
  for (const el of main.querySelectorAll('button, span.btn, a, input, select, textarea, canvas')) {
    if (!shown(el) || el.type === 'file') continue;
    const r = el.getBoundingClientRect();
    if (el.tagName === 'BUTTON' || el.matches('span.btn')) {
      if (el.scrollWidth > el.clientWidth + 1) problems.push(nameOf(el) + ': its text is wider than the button (' + el.scrollWidth + ' > ' + el.clientWidth + ')');
    }
    // The nearest panel or clipping box: the control lies inside it, or
    // inside what that box scrolls.
    for (let p = el.parentElement; p && p !== document.body; p = p.parentElement) {
      if (clips(p)) {
        const b = p.getBoundingClientRect();
        const left = b.left - p.scrollLeft, top = b.top - p.scrollTop;
        if (r.left < left - 0.5 || r.top < top - 0.5 || r.right > left + Math.max(p.scrollWidth, p.clientWidth) + 0.5 || r.bottom > top + Math.max(p.scrollHeight, p.clientHeight) + 0.5) {
          problems.push(nameOf(el) + ': outside the scroll area of ' + (p.className || p.tagName));
        }
        break;
      }
      if (p.classList.contains('panel')) {
        const b = p.getBoundingClientRect();
        if (r.left < b.left - 0.5 || r.right > b.right + 0.5 || r.top < b.top - 0.5 || r.bottom > b.bottom + 0.5) {
          problems.push(nameOf(el) + ': outside its panel by ' + Math.max(b.left - r.left, r.right - b.right, b.top - r.top, r.bottom - b.bottom).toFixed(1) + ' px');
        }
        break;
      }
    }
  }
  // Content wider than the page's content area, or than a panel that does not scroll it.
  if (main.scrollWidth > main.clientWidth + 1) problems.push('the page scrolls sideways (' + main.scrollWidth + ' px wide in ' + main.clientWidth + ')');
  for (const p of main.querySelectorAll('.panel')) {
    if (shown(p) && !clips(p) && p.scrollWidth > p.clientWidth + 1) {
      problems.push('panel "' + (p.querySelector('h2')?.textContent ?? p.textContent.trim().slice(0, 30)) + '": its content spills out (' + p.scrollWidth + ' px wide in ' + p.clientWidth + ')');
    }
  }
  return problems;`;

export const findCuts = (session) => session.execute(FIND_CUTS);

// In the page: whether the focused element lies whole in the visible part of
// each of its scrolling ancestors and of the window; answers its name and
// where it lies when it does not, null when it does (or nothing is focused).
const FOCUS_OUT_OF_SIGHT = `
  const el = document.activeElement;
  if (!el || el === document.body) return null;
  const r = el.getBoundingClientRect();
  const name = (el.labels?.[0]?.textContent.trim() || el.getAttribute('aria-label') || el.title || el.textContent.trim() || el.value || el.tagName).slice(0, 40);
  // A pixel of slack: scroll offsets and the window's size in CSS pixels come
  // whole, a zoomed page's boxes may not.
  const out = (b) => r.left < b.left - 1 || r.top < b.top - 1 || r.right > b.right + 1 || r.bottom > b.bottom + 1;
  if (out({ left: 0, top: 0, right: innerWidth, bottom: innerHeight })) return name + ' lies outside the window: ' + JSON.stringify(r);
  for (let p = el.parentElement; p && p !== document.documentElement; p = p.parentElement) {
    const s = getComputedStyle(p);
    if (s.overflowX === 'visible' && s.overflowY === 'visible') continue;
    const b = p.getBoundingClientRect();
    const inner = { left: b.left + p.clientLeft, top: b.top + p.clientTop, right: b.left + p.clientLeft + p.clientWidth, bottom: b.top + p.clientTop + p.clientHeight };
    if (out(inner)) return name + ' lies outside what ' + (p.className || p.tagName) + ' shows: ' + JSON.stringify(r) + ' in ' + JSON.stringify(inner);
  }
  return null;`;

const TAB = '\uE004';

// Presses Tab and answers, once the focused element has held still for
// three frames (the web view scrolls a focused control in smoothly), what
// `look` (a script body on `el`, the focused element) answers, with
// `outOfSight`: null when the element lies whole in view, else where it lies.
export async function pressTab(session, look = 'return null;') {
  await session.pressKey(TAB);
  return session.execute(`
    const el = document.activeElement;
    const check = () => { ${FOCUS_OUT_OF_SIGHT} };
    const seen = (() => { ${look} })();
    return new Promise((resolve) => {
      let last = '', still = 0;
      const end = performance.now() + 60000;
      const frame = () => {
        const r = JSON.stringify(el.getBoundingClientRect());
        still = r === last ? still + 1 : 0;
        last = r;
        if (still >= 3 || performance.now() > end) resolve({ seen, outOfSight: check() });
        else requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });`);
}

// Presses Tab from the top of the page until focus comes back round (or
// `limit` presses), and answers each press where focus landed out of sight,
// with the number of presses.
export async function tabOutOfSight(session, limit = 400) {
  await session.execute('document.activeElement?.blur(); document.querySelector("main.content").scrollTop = 0; return true;');
  const keys = new Set();
  const problems = [];
  let presses = 0;
  for (; presses < limit; ++presses) {
    const { seen: key, outOfSight } = await pressTab(session, 'if (!el.__tabKey) el.__tabKey = Math.random().toString(36).slice(2); return el.__tabKey;');
    if (keys.has(key)) break;
    keys.add(key);
    if (outOfSight) problems.push(outOfSight);
  }
  return { presses, problems };
}
