// The window as a screen reader meets it: the app started as a user starts
// it (no driver), with the desktop's accessibility bus on, and its tree read
// through AT-SPI, as a screen reader reads it (atspi_reader.py). The Stack
// Builder and the vehicle editor: every entry has a name and no two share
// one, nor do two buttons; a refusal comes into the tree as an alert. Keys
// are typed through the X server.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { after, before, describe, it } from 'node:test';
import { ARTIFACTS, directEnv, newDataHome } from './harness.mjs';
import { waitFor } from './webdriver.mjs';
import { has, hasXdotool, windowPng, windowsOf, xdo } from './x11.mjs';

const PYTHON = '/usr/bin/python3';
const BUS_LAUNCHER = '/usr/libexec/at-spi-bus-launcher';
const ready = hasXdotool && has('dbus-run-session', '--version') && existsSync(BUS_LAUNCHER) && existsSync(PYTHON);

// The roles a reader gives the page's entries (number inputs read as entries).
const ENTRY_ROLES = ['entry', 'spin button', 'combo box', 'slider', 'password text'];
const BUTTON_ROLES = ['push button', 'toggle button'];

// The reader, one JSON line each way.
function startReader(data) {
  const env = directEnv(data, { GDK_BACKEND: 'x11' });
  delete env.NO_AT_BRIDGE;
  const proc = spawn('dbus-run-session', ['--', PYTHON, new URL('./atspi_reader.py', import.meta.url).pathname, '--', process.env.VORREL_BIN], {
    env,
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const lines = [];
  const waiting = [];
  createInterface({ input: proc.stdout }).on('line', (line) => {
    const next = waiting.shift();
    if (next) next(JSON.parse(line));
    else lines.push(JSON.parse(line));
  });
  const nextLine = (what) =>
    new Promise((resolve, reject) => {
      if (lines.length) return resolve(lines.shift());
      const timer = setTimeout(() => reject(new Error(`the reader gave no answer to ${what}`)), 60000);
      waiting.push((v) => {
        clearTimeout(timer);
        resolve(v);
      });
    });
  const ask = async (cmd) => {
    proc.stdin.write(`${JSON.stringify(cmd)}\n`);
    const answer = await nextLine(cmd.cmd);
    if (!answer.ok) throw new Error(`${JSON.stringify(cmd)}: ${answer.error}`);
    return answer;
  };
  return { proc, ask, started: nextLine('the start') };
}

describe('the tree a screen reader reads', { timeout: 240000, skip: !ready && 'the accessibility bus or xdotool is not installed' }, () => {
  const data = newDataHome('screen-reader');
  let reader;
  let pid;

  const nodes = async () => (await reader.ask({ cmd: 'nodes' })).nodes;
  const has_ = async (role, name) => (await nodes()).some((n) => n.role === role && n.name === name);
  const waitForNode = (role, name) => waitFor(`a ${role} named "${name}"`, () => has_(role, name), 60000, 200);
  const press = (name, role = 'push button') => reader.ask({ cmd: 'do', role, name });
  // Keys typed at the end of the entry named, on the keyboard of the X server.
  const typeInto = async (name, keys) => {
    await reader.ask({ cmd: 'focus', role: 'entry', name });
    await waitFor(`${name} focused`, async () => (await nodes()).some((n) => n.name === name && n.focused), 60000, 100);
    xdo('windowfocus', '--sync', windowsOf(pid)[0]);
    xdo('key', 'End');
    xdo('type', '--delay', '20', keys);
  };
  const shoot = async (name) => writeFileSync(join(ARTIFACTS(), `${name}.png`), await windowPng(windowsOf(pid)[0]));

  // The controls of the roles given, shown on screen, outside the tables
  // (the vehicle list's rows say "edit", "clone" and "del" for every vehicle).
  const controls = (all, roles) => all.filter((n) => roles.includes(n.role) && n.showing && !n.inTable);
  const assertNamedApart = (list, what) => {
    const names = list.map((n) => n.name);
    assert.ok(names.length > 0, `no ${what}`);
    assert.deepEqual(list.filter((n) => n.name.trim() === ''), [], `${what} without a name`);
    const shared = names.filter((n, i) => names.indexOf(n) !== i);
    assert.deepEqual(shared, [], `${what} sharing a name`);
  };

  // The refusal arrives: added to the page as an alert, and in the tree as one.
  const assertAlerted = async (text) => {
    const added = await waitFor(`the alert "${text}"`, async () => {
      const { added: seen } = await reader.ask({ cmd: 'events' });
      return seen.find((e) => e.text.includes(text));
    }, 60000, 100);
    assert.deepEqual([added.role, added.live], ['notification', 'assertive']);
    const inTree = (await nodes()).filter((n) => n.role === 'notification' && n.text.includes(text));
    assert.equal(inTree.length, 1);
  };

  before(async () => {
    reader = startReader(data);
    ({ pid } = await reader.started);
    await waitForNode('heading', 'Valving Session');
  });
  after(async () => {
    if (!reader) return;
    reader.proc.stdin.end(`${JSON.stringify({ cmd: 'quit' })}\n`);
    await new Promise((r) => (reader.proc.exitCode !== null ? r() : reader.proc.once('exit', r)));
  });

  it('Stack Builder: every entry and button named apart; an entry it cannot read is refused in an alert', async () => {
    await press('Stack Builder');
    await waitForNode('entry', 'rebound shim 2 thk (in)');
    const all = await nodes();
    assertNamedApart(controls(all, ENTRY_ROLES), 'entries');
    assertNamedApart(controls(all, BUTTON_ROLES), 'buttons');
    assert.ok(all.some((n) => n.role === 'table' && n.name === 'predicted curve'), 'the chart has a table of its values');

    await reader.ask({ cmd: 'events' });
    await typeInto('compression shim 1 thk (in)', 'O');
    await assertAlerted('compression shim 1 thk is not a number.');
    await shoot('screen-reader-builder-refused');
  });

  it('vehicle editor: its groups, every entry named apart, and a refused Save in an alert', async () => {
    await press('Vehicles');
    await press('+ New vehicle');
    await waitForNode('entry', 'Make');
    for (const name of ['+ item', '+ tube (Front shocks)', '+ tube (Rear shocks)', 'Guided unsprung estimator…']) await press(name);
    await waitForNode('entry', 'Rear shocks: Bypass tube 1: area mm²');
    const all = await nodes();
    // WebKit gives a group the role of a panel; one named by its heading
    // reads as the heading is shown, in capitals.
    const groups = all.filter((n) => n.role === 'panel').map((n) => n.name.toLowerCase());
    for (const g of ['added load 1', 'front shocks', 'bypass tube 1', 'rear shocks']) assert.ok(groups.includes(g), `no group ${g}: ${groups}`);
    assertNamedApart(controls(all, ENTRY_ROLES), 'entries');
    assertNamedApart(controls(all, BUTTON_ROLES), 'buttons');

    await reader.ask({ cmd: 'events' });
    await typeInto('Year', 'O');
    await press('Save vehicle');
    await assertAlerted('Year is not a number. Nothing was saved.');
    await shoot('screen-reader-editor-refused');
  });
});
