// Dyno rows copied off a spreadsheet and pasted through the clipboard into
// the real window. A copy whose numbers are grouped in thousands, as Swiss
// and German spreadsheets write them, is refused under the dyno panel's
// buttons with the line it stopped at, and nothing is sent, stored or
// refitted; an English copy then imports the forces typed. Checked against
// the page and the database file.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { IN, N_PER_LBF, ok, storeTrucks, truck } from './garage.mjs';
import { endSession, invokeInPage, launch, newDataHome, sql } from './harness.mjs';
import {
  clickText,
  messageIn,
  panelText,
  recordCommands,
  saveShot,
  scrollToPanel,
  sentCommands,
  waitForAnswers,
  waitForPanel,
} from './page.mjs';
import { waitFor } from './webdriver.mjs';
import { withClipboard } from './x11.mjs';

// A range as a spreadsheet puts it on the clipboard: cells apart by tabs, a
// line feed after every row.
const sheet = (rows) => rows.map((r) => r.join('\t')).join('\n') + '\n';
const HEADER = ['Speed (in/s)', 'Comp (lbf)', 'Reb (lbf)'];
// The rows typed: in/s, compression lbf, rebound lbf.
const TYPED = [[1, 130, 10], [2, 190, 95], [3, 240, 190], [5, 330, 370], [8, 440, 610], [12, 560, 880], [16, 670, 1130], [20, 770, 1350]];
const grouped = (n, mark) => (n < 1000 ? String(n) : `${Math.floor(n / 1000)}${mark}${String(n % 1000).padStart(3, '0')}`);

const COPIES = [
  // Swiss: the apostrophe-like ’ groups, two decimals in the number format.
  ['swiss', sheet([HEADER, ...TYPED.map((r) => r.map((n, c) => (c === 0 ? String(n) : `${grouped(n, '’')}.00`)))])],
  // German: whole numbers grouped with points, the smaller ones above.
  ['german', sheet([HEADER, ...TYPED.map((r) => r.map((n) => grouped(n, '.')))])],
];
const ENGLISH = sheet([HEADER, ...TYPED.map((r) => r.map(String))]);

// The pasted text, with the textarea's text all selected first so that the
// paste replaces it, as Ctrl+A then Ctrl+V does; answers what it then holds.
async function pasteRows(session, text) {
  await session.execute('const t = document.querySelector("textarea"); t.focus(); t.select(); return true;');
  await withClipboard(text, () => session.pressKeys('\uE009', 'v'));
  return waitFor('the pasted rows in the textarea', () =>
    session.execute('const v = document.querySelector("textarea").value; return v === arguments[0] && v;', [text]));
}

// The rows typed, read between their speeds and held beyond them, at `mps`.
function typedAt(mps, column) {
  const ips = mps / IN;
  const r = TYPED.findIndex(([speed]) => ips <= speed);
  if (r <= 0) return TYPED[r < 0 ? TYPED.length - 1 : 0][column];
  const [a, b] = [TYPED[r - 1], TYPED[r]];
  return a[column] + ((ips - a[0]) / (b[0] - a[0])) * (b[column] - a[column]);
}

describe('dyno rows pasted from a spreadsheet', { timeout: 300000 }, () => {
  let session;
  const data = newDataHome('dyno-paste');

  before(async () => {
    session = await launch(data);
    await storeTrucks(session, [{ vehicle: truck('veh-paste', 'Toyota', 'Tacoma') }]);
    await waitForPanel(session, 'Target — corner', true, 60000);
    await clickText(session, 'Suggest stack');
    await waitForPanel(session, 'Suggested stack (buildable)', true, 60000);
  });

  after(async () => {
    await endSession(session, data);
  });

  it('refuses copies grouped in thousands with their line, storing nothing, then imports an English copy', async () => {
    const pistons = sql(data.db, 'SELECT group_concat(json) FROM pistons');
    await recordCommands(session);
    for (const [name, copy] of COPIES) {
      assert.equal(await pasteRows(session, copy), copy, name);
      await clickText(session, 'Import & correct');
      // The first row over a thousand, the header being line 1.
      const line = copy.split('\n')[7];
      const refusal = `Thousands separators are not read; write numbers without them, as 1180.5 (line 8: "${line}").`;
      const shown = await waitFor(`the ${name} copy refused in the dyno panel`, () => messageIn(session, 'Dyno import', refusal));
      assert.match(shown.before, /Import & correct/, 'under the buttons');
      await scrollToPanel(session, 'Dyno import');
      await saveShot(session, `dyno-paste-${name}-refused`);
    }
    await waitForAnswers(session, 'nothing sent');
    assert.deepEqual(await sentCommands(session), []);
    assert.equal(sql(data.db, 'SELECT count(*) FROM dyno_runs'), '0');
    assert.equal(sql(data.db, 'SELECT group_concat(json) FROM pistons'), pistons);

    await pasteRows(session, ENGLISH);
    await clickText(session, 'Import & correct');
    await waitForPanel(session, 'Correction', true, 60000);
    assert.doesNotMatch(await panelText(session, 'Dyno import'), /are not read/);
    const target = await ok(invokeInPage(session, 'compute_target', { vehicleId: 'veh-paste', corner: 'FrontLeft', config: null }));
    const curve = JSON.parse(sql(data.db, "SELECT json_extract(json, '$.curve') FROM dyno_runs"));
    const grid = target.target_curve.grid.points_mps;
    assert.deepEqual(curve.grid.points_mps, grid);
    for (const [key, column] of [['compression_n', 1], ['rebound_n', 2]]) {
      curve[key].forEach((n, i) =>
        assert.ok(Math.abs(n - typedAt(grid[i], column) * N_PER_LBF) < 1e-6, `${key} at ${grid[i]} m/s: ${n} N`));
    }
    await scrollToPanel(session, 'Dyno import');
    await saveShot(session, 'dyno-paste-english-imported');
  });
});
