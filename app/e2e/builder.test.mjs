// Stack Builder on the real window: a thickness edit redraws the predicted
// compression line, metric redraws without asking again, another piston
// starts from its own default stack; 50 edits each drawn with its own line
// and ten quick keystrokes that must leave the chart on the last stack;
// typed keys stay as typed in a count and in the gas entry, a typo the OD
// entry cannot read sends nothing and leaves the chart as it was, and a
// thickness typed with a decimal comma is named under the chart.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { endSession, launch, newDataHome, sql } from './harness.mjs';
import {
  alertText,
  clickText,
  ERASE,
  openScreen,
  recordCommands,
  retypeByLabel,
  saveShot,
  sentCommands,
  setValue,
  typeByLabel,
  valuesByLabel,
  waitForAnswers,
  waitForReady,
} from './page.mjs';
import { waitFor } from './webdriver.mjs';

const THK = 'main.content [data-side=compression] .stack-line input[aria-label*=" thk ("]';
const OD = 'main.content [data-side=compression] .stack-line input[aria-label*=" OD ("]';
const COUNT = 'main.content [data-side=compression] .stack-line input[aria-label$=" count"]';
const PISTON = 'main.content .spread select';
// The compression line is the first line the chart draws.
const COMP_D = `document.querySelector('main.content .recharts-line-curve')?.getAttribute('d') ?? null`;

describe('Stack Builder', { timeout: 240000 }, () => {
  let session;
  const data = newDataHome('builder');

  const compD = () => session.execute(`return ${COMP_D};`);
  const inputValue = (css) => session.execute('return document.querySelector(arguments[0]).value', [css]);
  // The entry's value and whether it holds text the browser could not read.
  const state = (css) => session.execute('const el = document.querySelector(arguments[0]); return [el.value, el.validity.badInput];', [css]);
  const sent = () => sentCommands(session);
  // The line once every prediction asked for has its answer: an answer is
  // drawn in the task it comes in, so the chart shows the last stack's line.
  const settled = async (what) => {
    await waitForAnswers(session, what);
    return compD();
  };

  before(async () => {
    session = await launch(data);
    await waitForReady(session);
    await recordCommands(session);
    await openScreen(session, 'Stack Builder');
    await waitFor('the first curve', compD);
  });
  after(async () => endSession(session, data));

  it('redraws the compression line after a thickness edit', async () => {
    const first = await compD();
    assert.equal(await inputValue(THK), '0.012');
    await setValue(session, THK, '0.02');
    const edited = await waitFor('a new compression line', async () => {
      const d = await compD();
      return d !== first && d;
    });
    assert.ok(edited);
    const predicts = (await sent()).filter((c) => c.name === 'predict');
    const last = predicts[predicts.length - 1].args;
    assert.equal(last.pistonId, 'fox-2.0');
    assert.equal(last.stack.compression.shims[0].thickness_m, 0.02 * 0.0254);
    assert.equal(last.shock.piston_id, 'fox-2.0');
    await settled('the edited curve');
    await saveShot(session, 'builder-edited');
  });

  it('switches to metric without asking for a prediction', async () => {
    const before = (await sent()).length;
    await clickText(session, 'metric', '.unit-toggle button');
    await waitFor('millimetres', async () => (await inputValue(THK)) === '0.508');
    await new Promise((r) => setTimeout(r, 400));
    assert.equal((await sent()).length, before);
    const labels = await session.execute(`return [...document.querySelectorAll('main.content [data-side=compression] .stack-line.hint span')].map((s) => s.textContent)`);
    assert.deepEqual(labels, ['OD (mm)', 'thk (mm)', 'ID (mm)', '×', 'role']);
    assert.match(await session.execute('return document.querySelector("main.content .recharts-wrapper").textContent'), /force \(N\)/);
    await saveShot(session, 'builder-metric');
  });

  it('starts another piston from its default stack', async () => {
    const before = await compD();
    await setValue(session, PISTON, 'king-2.5');
    const bore = Number(sql(data.db, "SELECT json_extract(json, '$.bore_m') FROM pistons WHERE id = 'king-2.5'"));
    await waitFor('the King default stack', async () => Number(await inputValue(OD)) === Math.round(bore * 0.97 * 1000 * 1000) / 1000);
    // The edited thickness is gone: 0.012 in, shown in millimetres.
    assert.equal(await inputValue(THK), '0.305');
    assert.equal(await session.execute(`return document.querySelectorAll('main.content [data-side=compression] .stack-line:not(.hint)').length`), 2);
    const predicts = (await sent()).filter((c) => c.name === 'predict');
    assert.equal(predicts[predicts.length - 1].args.pistonId, 'king-2.5');
    await waitFor('the King curve', async () => (await compD()) !== before);
    await clickText(session, 'imperial', '.unit-toggle button');
    await settled('the King curve');
    await saveShot(session, 'builder-king');
  });

  it('follows every one of 50 edits with its own line, to the last one', async () => {
    await settled('a quiet chart');
    const before = (await sent()).length;
    const values = [];
    for (let i = 0; i < 50; ++i) {
      // Consecutive values always differ, so every edit changes the curve.
      const value = (0.01 + ((i + 3) % 10) * 0.001).toFixed(3);
      values.push(value);
      const shown = await compD();
      await setValue(session, THK, value);
      await waitFor(`the line of edit ${i + 1}`, async () => (await compD()) !== shown);
    }
    const last = await settled('the last edit\'s line');
    const thicknesses = (await sent()).slice(before).filter((c) => c.name === 'predict').map((c) => c.args.stack.compression.shims[0].thickness_m);
    assert.deepEqual(thicknesses, values.map((v) => Number(v) * 0.0254));
    // The last line is that stack's own: drawn afresh, it is the same.
    await setValue(session, THK, '0.02');
    await waitFor('another line', async () => (await compD()) !== last);
    await settled('the 0.02 line');
    await setValue(session, THK, values[49]);
    assert.equal(await settled('the last stack drawn afresh'), last);
  });

  it('leaves the chart on the last stack after ten quick keystrokes', async () => {
    await setValue(session, THK, '0.012');
    await settled('the 0.012 curve');
    const before = (await sent()).length;
    // Backspace and a digit, five times: 0.01, 0.013, 0.01, 0.014 ... 0.017.
    await session.sendKeys(await session.find(THK), '\uE0033\uE0034\uE0035\uE0036\uE0037');
    assert.equal(await inputValue(THK), '0.017');
    const typed = await settled('the answers to the typing');
    const predicts = (await sent()).slice(before).filter((c) => c.name === 'predict');
    assert.equal(predicts.length, 10);
    assert.equal(predicts[9].args.stack.compression.shims[0].thickness_m, 0.017 * 0.0254);

    // The curve of 0.017 drawn afresh is the one the typing left.
    await setValue(session, THK, '0.02');
    await waitFor('another curve', async () => (await compD()) !== typed);
    await settled('the 0.02 curve');
    await setValue(session, THK, '0.017');
    assert.equal(await settled('the 0.017 curve'), typed);
  });

  it('keeps typed keys in a count and in the gas entry', async () => {
    await settled('a quiet chart');
    const shownBefore = await compD();
    assert.equal(await inputValue(COUNT), '2');
    const before = (await sent()).length;
    const count = await session.find(COUNT);
    // Backspace leaves the entry empty (the floor of 1 is the count's, not the text's), then 3.
    await session.sendKeys(count, '\uE003');
    assert.equal(await inputValue(COUNT), '');
    await session.sendKeys(count, '3');
    assert.equal(await inputValue(COUNT), '3');
    const counts = (await sent()).slice(before).filter((c) => c.name === 'predict').map((c) => c.args.stack.compression.shims[0].count);
    assert.deepEqual(counts, [1, 3]);
    await session.execute('document.activeElement.blur(); return true;');
    assert.equal(await inputValue(COUNT), '3');
    await waitFor('the curve of three face shims', async () => (await compD()) !== shownBefore);

    // Gas shows a whole psi, but 150.5 typed stays 150.5 until focus leaves.
    await typeByLabel(session, 'Gas / IFP (psi)', '.5');
    assert.deepEqual(await valuesByLabel(session, 'Gas / IFP (psi)'), ['150.5']);
    const last = (await sent()).filter((c) => c.name === 'predict').pop().args.stack;
    assert.equal(last.gas_pressure_pa, 150.5 * 6894.757293168);
    assert.equal(last.compression.shims[0].count, 3);
    await session.execute('document.activeElement.blur(); return true;');
    assert.deepEqual(await valuesByLabel(session, 'Gas / IFP (psi)'), ['151']);
    await settled('the 150.5 psi curve');
    await session.execute(`document.querySelector(${JSON.stringify(COUNT)}).scrollIntoView({ block: 'center' }); return true;`);
    await saveShot(session, 'builder-typed');
  });

  it('keeps the drawn curve while an entry holds a typo it cannot read', async () => {
    const shown = await settled('a quiet chart');
    const odText = await inputValue(OD);
    const before = (await sent()).length;
    const od = await session.find(OD);
    // A letter O for a zero at the end of the OD: the entry cannot read it.
    await session.sendKeys(od, 'O');
    assert.deepEqual(await state(OD), ['', true]);
    assert.equal(await alertText(session), 'compression shim 1 OD is not a number.');
    // Nor is the gas edited meanwhile sent with it.
    assert.deepEqual(await retypeByLabel(session, 'Gas / IFP (psi)', '160'), ['160', false]);
    await new Promise((r) => setTimeout(r, 600));
    assert.deepEqual((await sent()).slice(before), []);
    assert.equal(await compD(), shown);
    await session.execute(`document.activeElement.blur(); document.querySelector(${JSON.stringify(OD)}).scrollIntoView({ block: 'center' }); return true;`);
    await saveShot(session, 'builder-unreadable-od');

    // The O taken back, the stack is predicted with both edits.
    await session.sendKeys(od, '\uE003');
    assert.deepEqual(await state(OD), [odText, false]);
    const predicts = await waitFor('the prediction', async () => {
      const p = (await sent()).slice(before);
      return p.length > 0 && p;
    });
    assert.deepEqual(predicts.map((c) => c.name), ['predict']);
    const stack = predicts[0].args.stack;
    assert.equal(stack.compression.shims[0].od_m, Number(odText) * 0.0254);
    assert.equal(stack.gas_pressure_pa, 160 * 6894.757293168);
    await settled('the curve of the mended stack');
  });

  it('names a thickness typed with a decimal comma under the chart until it reads', async () => {
    await settled('a quiet chart');
    const line = () => alertText(session);
    assert.equal(await line(), null);
    const thk = await session.find(THK);
    await session.sendKeys(thk, ERASE);
    await settled('the emptied entry');
    const before = (await sent()).length;
    // The 0 is read and predicted on its own key; "0," is not a number.
    await session.sendKeys(thk, '0,015');
    assert.deepEqual(await state(THK), ['', true]);
    const named = await waitFor('the line under the chart', line);
    assert.equal(named, 'compression shim 1 thk is not a number.');
    const drawn = await settled('the curve of the 0 on its own');
    const predicts = (await sent()).slice(before).filter((c) => c.name === 'predict');
    assert.deepEqual(predicts.map((c) => c.args.stack.compression.shims[0].thickness_m), [0]);
    // In the chart's panel, visible right below its drawing and legend, in
    // the room the chart leaves there: the panel keeps its height.
    const place = await session.execute(`const el = document.querySelector('main.content [role=alert]');
      const legend = el.parentElement.querySelector('.recharts-legend-wrapper').getBoundingClientRect();
      const line = el.getBoundingClientRect(), panel = el.parentElement.getBoundingClientRect();
      return { gap: line.top - legend.bottom, inPanel: line.bottom <= panel.bottom, height: line.height,
               shown: line.bottom <= window.innerHeight, panelHeight: panel.height };`);
    assert.ok(place.gap >= 0 && place.gap < 40 && place.inPanel && place.height > 0 && place.shown, JSON.stringify(place));
    await saveShot(session, 'builder-unreadable-thk');

    // Typed again as 0.015, the line goes and the stack is predicted.
    const count = (await sent()).length;
    await session.sendKeys(thk, `${ERASE}0.015`);
    await waitFor('the line to go', async () => (await line()) === null);
    const last = (await sent()).slice(count).filter((c) => c.name === 'predict').pop();
    assert.equal(last.args.stack.compression.shims[0].thickness_m, 0.015 * 0.0254);
    await waitFor('the 0.015 curve', async () => (await compD()) !== drawn);
    await settled('the 0.015 curve');
    await saveShot(session, 'builder-thk-mended');
  });
});
