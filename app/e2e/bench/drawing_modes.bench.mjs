// The three steps a tuner waits for, timed in the page in each way the
// window can draw on a machine without a GPU: the same build started three
// times at once, as a user starts it (no switch), drawing without GL
// compositing (--drawing=software) and with GL compositing on the CPU from
// the first frame (--drawing=gl). Each step is taken by one window after
// the other, in turns, so that the machine's load falls on all alike. No
// driver: the pages are reached through the web view's inspector.
//
//   E2E_ONLY=bench/drawing_modes.bench.mjs app/e2e/bench/run.sh build/app/vorrel build/bench-artifacts
//
// Reports p50/p99 per step and window beside the step's goal (make bench
// runs it with the others) and writes drawing-modes.json, with every sample,
// to the artefact folder; DRAWING_MODES_REPS sets the timed turns per step
// (20, after 3 to warm up). A benchmark: it fails only when a step cannot be
// taken at all.
import { spawn } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startInspected } from '../devtools.mjs';
import { coilover, CORNERS, DYNO_ROWS, truck } from '../garage.mjs';
import { ARTIFACTS, newDataHome, stopDirect } from '../harness.mjs';
import { percentiles } from '../page.mjs';
import { figure, reportBench } from './report.mjs';
import { waitFor } from '../webdriver.mjs';

const REPS = Number(process.env.DRAWING_MODES_REPS ?? 20);
const WARM_UPS = 3;
// A user's window, started without the switch, beside the two ways it can draw.
const USER = 'user';
const MODES = [USER, 'software', 'gl'];
const MODE_NAMES = { [USER]: "a user's window", software: '--drawing=software', gl: '--drawing=gl' };
const VEHICLE = 'veh-bench';

// In the page, once: what the steps need, on window.__bench.
const HELPERS = `(() => {
  if (window.__bench) return true;
  const byText = (css, text) => [...document.querySelectorAll(css)].find((e) => e.textContent.trim() === text);
  const panel = (heading) => [...document.querySelectorAll('.panel')].find((p) => p.querySelector('h2')?.textContent === heading);
  const legendHas = (name) => [...document.querySelectorAll('.recharts-legend-item-text')].some((e) => e.textContent === name);
  const compD = () => document.querySelector('main.content .recharts-line-curve')?.getAttribute('d') ?? null;
  const setValue = (el, value) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, String(value));
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new Event('change', { bubbles: true }));
  };
  // Runs act, then stops the clock at the first animation frame after done()
  // holds, checked on every change of the page. Also answers when, from the
  // start, the command named was sent and answered in the page, and when
  // done() first held.
  const time = (act, done, command, timeoutMs) => new Promise((resolve, reject) => {
    let settled = false, id = null, sentMs = null, answeredMs = null;
    const sent = (e) => {
      const m = JSON.parse(e.detail);
      if (id === null && m.name === command) (id = m.id), (sentMs = performance.now() - t0);
    };
    const answered = (e) => { if (JSON.parse(e.detail).id === id) answeredMs = performance.now() - t0; };
    const stop = () => {
      observer.disconnect();
      document.removeEventListener('vorrel:invoke', sent);
      document.removeEventListener('vorrel:reply', answered);
    };
    const finish = () => {
      if (settled || !done()) return;
      settled = true;
      stop();
      const drawnMs = performance.now() - t0;
      requestAnimationFrame(() => resolve({ ms: performance.now() - t0, sentMs, answeredMs, drawnMs }));
    };
    const observer = new MutationObserver(finish);
    observer.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
    document.addEventListener('vorrel:invoke', sent);
    document.addEventListener('vorrel:reply', answered);
    setTimeout(() => { if (!settled) { settled = true; stop(); reject(new Error('timed out')); } }, timeoutMs);
    const t0 = performance.now();
    act();
    finish();
  });
  const THK = 'main.content [data-side=compression] .stack-line input[aria-label*=" thk ("]';
  let edits = 0;
  window.__bench = {
    byText, panel, legendHas, compD, setValue, time,
    click: (css, text) => { const el = byText(css, text); if (!el || el.disabled) return false; el.click(); return true; },
    // One thickness edit, a value other than the last, until its line is drawn.
    edit: () => {
      const value = (0.01 + ((edits++ + 3) % 10) * 0.001).toFixed(3);
      const before = compD();
      return time(() => setValue(document.querySelector(THK), value), () => compD() !== before, 'predict', 10000);
    },
  };
  return true;
})()`;

// Stores the truck and its four shocks before the app starts, with the
// command-line back end beside the executable.
function storeTruck(data) {
  mkdirSync(data.appDir, { recursive: true });
  const lines = [{ cmd: 'save_vehicle', args: { vehicle: truck(VEHICLE, 'Ford', 'Bronco') } }];
  for (const corner of CORNERS)
    lines.push({ cmd: 'save_shock', args: { vehicleId: VEHICLE, corner, shock: coilover(corner.startsWith('Front')) } });
  const invoke = join(process.env.VORREL_BIN, '..', 'vorrel-invoke');
  return new Promise((resolve, reject) => {
    const p = spawn(invoke, ['--db', data.db], { stdio: ['pipe', 'pipe', 'inherit'] });
    let out = '';
    p.stdout.on('data', (d) => (out += d));
    p.on('exit', (code) => (code === 0 && !out.includes('"err"') ? resolve() : reject(new Error(`vorrel-invoke: ${code} ${out}`))));
    p.stdin.end(lines.map((l) => JSON.stringify(l)).join('\n') + '\n');
  });
}

// One window drawing in `mode`, as a user starts it, its page reached
// through the inspector.
async function startWindow(mode) {
  const data = newDataHome(`drawing-${mode}`);
  await storeTruck(data);
  const { app, page } = await startInspected(data, {}, undefined, mode === USER ? [] : [`--drawing=${mode}`]);
  await page.evaluate(HELPERS);
  const ev = (expression) => page.evaluate(expression);
  const until = (what, expression, timeoutMs = 60000) => waitFor(`${what} (${mode})`, () => ev(expression), timeoutMs, 20);
  return { mode, app, page, ev, until };
}

// Each round, every window takes the step once, the first of them taking
// turns; answers the timings per mode, warm-ups dropped. A window's step
// ends at the frame that shows its result, which its compositor is still
// drawing then: the next window waits for two more of its frames, so that
// it does not share the machine with that drawing.
async function inTurns(windows, step) {
  const out = Object.fromEntries(windows.map((w) => [w.mode, []]));
  for (let round = 0; round < WARM_UPS + REPS; ++round) {
    const order = round % 2 ? [...windows].reverse() : windows;
    for (const w of order) {
      const t = await step(w);
      await w.ev('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))');
      if (round >= WARM_UPS) out[w.mode].push(t);
    }
  }
  return out;
}

const summary = (samples) => ({
  ...percentiles(samples.map((s) => s.ms)),
  // From its call to its answer in the page.
  command_in_page: percentiles(samples.filter((s) => s.answeredMs !== null).map((s) => s.answeredMs - s.sentMs)),
  // Each: [the step, its command sent, answered, the result in the page], ms from the start.
  samples_ms: samples.map((s) => [s.ms, s.sentMs, s.answeredMs, s.drawnMs].map((x) => (x === null ? null : Math.round(x)))),
});

describe('drawing modes side by side', { timeout: 1800000 }, () => {
  const windows = [];
  const results = { load_average_1min: [Number(loadavg()[0].toFixed(2))], steps: {} };

  before(async () => {
    for (const mode of MODES) windows.push(await startWindow(mode));
    // A user's window turns to GL compositing once its page has settled, 5 s after it was parsed at the latest.
    for (const w of windows) await w.until('the page settled', 'performance.now() > 6000', 20000);
  });

  after(async () => {
    for (const w of windows) {
      w.page.close();
      await stopDirect(w.app);
    }
  });

  it('a thickness edit in the Stack Builder, to its line drawn', async () => {
    for (const w of windows) {
      await w.until('the Stack Builder', `window.__bench.click('aside.sidebar nav button', 'Stack Builder')`);
      await w.until('the first curve', `window.__bench.compD() !== null`);
    }
    const samples = await inTurns(windows, (w) => w.ev('window.__bench.edit()'));
    results.steps.builder_edit = {
      goal: { p50_ms: 25, p99_ms: 60 },
      measured: 'input event of a compression thickness edit to the first animation frame after the chart shows the new line',
      ...Object.fromEntries(MODES.map((m) => [m, summary(samples[m])])),
    };
  });

  it('Suggest stack and Import & correct on the Valving Session, and their commands alone', async () => {
    const b = 'window.__bench';
    for (const w of windows) {
      await w.until('the Valving Session', `${b}.click('aside.sidebar nav button', 'Valving Session')`);
      await w.until('the truck', `(() => {
        const select = document.querySelector('main.content > div > .spread:first-child select');
        if (![...(select?.options ?? [])].some((o) => o.value === '${VEHICLE}')) return false;
        ${b}.setValue(select, '${VEHICLE}');
        return true;
      })()`);
      await w.until('its front-left target', `${b}.click('.corner-pills button', 'FL') && !!${b}.panel('Target — corner')`);
    }
    const suggest = await inTurns(windows, async (w) => {
      // A corner without a proposal: another corner and back.
      await w.until('the rear-left corner', `${b}.click('.corner-pills button', 'RL')`);
      await w.until('the front-left corner', `${b}.click('.corner-pills button', 'FL')`);
      await w.until('a fresh corner', `!${b}.panel('Suggested stack (buildable)') && !!${b}.panel('Target — corner') && !${b}.byText('button', 'Suggest stack').disabled`);
      return w.ev(`${b}.time(() => ${b}.click('button', 'Suggest stack'),
        () => !!${b}.panel('Suggested stack (buildable)') && ${b}.legendHas('suggested comp'), 'suggest', 60000)`);
    });

    for (const w of windows) {
      await w.until('a suggestion', `${b}.click('button', 'Suggest stack')`);
      await w.until('its panel', `!!${b}.panel('Suggested stack (buildable)')`);
      await w.ev(`${b}.setValue(document.querySelector('textarea'), ${JSON.stringify(DYNO_ROWS)})`);
    }
    const imports = await inTurns(windows, async (w) => {
      if (await w.ev(`!!${b}.panel('Correction')`)) {
        await w.until('the correction applied', `${b}.click('button', 'Apply correction → new suggested stack')`);
        await w.until('the correction gone', `!${b}.panel('Correction')`);
      }
      await w.until('Import & correct enabled', `!${b}.byText('button', 'Import & correct').disabled`);
      return w.ev(`${b}.time(() => ${b}.click('button', 'Import & correct'),
        () => !!${b}.panel('Correction') && ${b}.legendHas('measured comp'), 'import_run_and_correct', 120000)`);
    });

    // The two commands alone, through the same bridge, timed in the page.
    const alone = await inTurns(windows, (w) =>
      w.ev(`(async () => {
        const invoke = window.__VORREL__.invoke;
        const args = { vehicleId: '${VEHICLE}', corner: 'FrontLeft', gasPsi: 150, config: null };
        let t0 = performance.now();
        const proposal = await invoke('suggest', args);
        const suggestMs = performance.now() - t0;
        const target = await invoke('compute_target', { vehicleId: '${VEHICLE}', corner: 'FrontLeft', config: null });
        const curve = target.target_curve;
        const run = { id: 'run-bench-' + Math.random(), source: 'laba7_csv', vehicle_id: '${VEHICLE}', corner: 'FrontLeft',
          stack_id: proposal.stack.id, piston_id: 'king-2.5', gas_pressure_pa: proposal.stack.gas_pressure_pa,
          temperature_c: null, samples: [],
          curve: { ...curve, compression_n: curve.compression_n.map((f) => f * 0.9), rebound_n: curve.rebound_n.map((f) => f * 1.1) } };
        t0 = performance.now();
        await invoke('import_run_and_correct', { run, gasPsi: 150, stack: proposal.stack, config: null });
        return { suggestMs, importMs: performance.now() - t0 };
      })()`),
    );
    const command = (mode, key) => percentiles(alone[mode].map((a) => a[key]));
    const step = (samples, key) =>
      Object.fromEntries(MODES.map((m) => [m, { ...summary(samples[m]), command_alone: command(m, key) }]));
    results.steps.suggest = { goal: { p50_ms: '50 + the command alone' }, measured: 'click to the panel and its curve drawn', ...step(suggest, 'suggestMs') };
    results.steps.import = { goal: { p50_ms: '50 + the command alone' }, measured: 'click to the correction panel and the measured curve drawn', ...step(imports, 'importMs') };
  });

  after(() => {
    results.load_average_1min.push(Number(loadavg()[0].toFixed(2)));
    writeFileSync(join(ARTIFACTS(), 'drawing-modes.json'), JSON.stringify(results, null, 2));
    // Side by side: each step in each window, beside its goal.
    const figures = [];
    for (const [name, s] of Object.entries(results.steps)) {
      for (const m of MODES) {
        const r = s[m];
        const cmd = r.command_alone?.p50_ms;
        const p50Goal = cmd === undefined ? s.goal.p50_ms : Math.round(50 + cmd);
        figures.push(figure(`${name}, ${MODE_NAMES[m]}: p50`, r.p50_ms, p50Goal));
        if (s.goal.p99_ms !== undefined) figures.push(figure(`${name}, ${MODE_NAMES[m]}: p99`, r.p99_ms, s.goal.p99_ms));
        figures.push(figure(`${name}, ${MODE_NAMES[m]}: its answer in the page, p50`, r.command_in_page.p50_ms));
      }
    }
    reportBench('drawing-modes', `Without a GPU, each way of drawing side by side (${REPS} turns a step; load ${results.load_average_1min.join(' -> ')})`, figures);
  });
});
