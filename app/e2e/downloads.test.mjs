// Downloads the shell cannot save are told to the user: a regular file
// where the download directory should be makes "Export calibration" fail,
// and the window shows an error dialog naming the file and the reason while
// nothing is written anywhere else. Names longer than a file name may be
// are cut to fit, keeping the extension and the numbering.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { ARTIFACTS, endSession, invokeInPage, launch, newDataHome } from './harness.mjs';
import { clickText, openScreen, waitForReady, waitForText } from './page.mjs';
import { waitFor } from './webdriver.mjs';
import { has, hasXdotool, windowsNamed, xdo } from './x11.mjs';


// Every file under dir whose name starts with prefix, as paths.
const filesNamed = (dir, prefix) =>
  readdirSync(dir, { recursive: true })
    .map(String)
    .filter((p) => p.split('/').pop().startsWith(prefix))
    .map((p) => join(dir, p));

// Starts a download of `text` under `name` the way the screens do.
const downloadFromPage = (session, name, text) =>
  session.execute(
    `const [name, text] = arguments;
     const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
     const a = document.createElement('a');
     a.href = url;
     a.download = name;
     a.click();
     URL.revokeObjectURL(url);
     return true;`,
    [name, text],
  );

describe('downloads that fail and long names', { timeout: 120000, skip: !hasXdotool && 'xdotool is not installed' }, () => {
  const data = newDataHome('downloads');
  const work = dirname(dirname(data.downloads));
  let session;

  before(async () => {
    mkdirSync(dirname(data.downloads), { recursive: true });
    writeFileSync(data.downloads, 'a file where the download folder should be\n');
    session = await launch(data);
    await waitForReady(session);
  });
  after(async () => endSession(session, data));

  it('shows an error dialog on the window naming the file and the reason, and writes nothing', async () => {
    await openScreen(session, 'Shocks & Pistons');
    await clickText(session, 'Export calibration');
    // The page cannot know; its own message stays as it is.
    await waitForText(session, 'main.content .warn', 'Exported calibration backup.');
    const [dialog] = await waitFor('the error dialog', () => windowsNamed('Download failed')[0] && windowsNamed('Download failed'), 10000, 100);
    const [main] = windowsNamed('Vorrel');
    if (has('xprop', '-version')) {
      // On the application's window, not loose on the desktop.
      assert.match(execFileSync('xprop', ['-id', dialog, 'WM_TRANSIENT_FOR'], { encoding: 'utf8' }), new RegExp(`window id # 0x${Number(main).toString(16)}\\b`));
    }
    const reason = `cannot create ${data.downloads}: Not a directory`;
    const log = await waitFor('the stderr line', () => {
      const text = readFileSync(data.stderr, 'utf8');
      return text.includes('download failed: ') && text;
    }, 5000);
    assert.deepEqual(log.match(/^download .*$/gm), [`download failed: ${reason}`]);
    assert.equal(readFileSync(data.downloads, 'utf8'), 'a file where the download folder should be\n');
    assert.deepEqual(filesNamed(work, 'vorrel-calibration'), []);

    if (has('import', '-version')) {
      execFileSync('import', ['-window', dialog, join(ARTIFACTS(), 'download-failed-dialog.png')], { timeout: 10000 });
    }
    // Closing it leaves the application working.
    xdo('windowfocus', '--sync', dialog);
    xdo('key', 'Return');
    await waitFor('the dialog to close', () => windowsNamed('Download failed').length === 0, 10000, 100);
    assert.equal((await invokeInPage(session, 'list_pistons')).value.length, 6);
  });

  it('cuts a name too long for the file system at a character, keeping extension and numbering', async () => {
    rmSync(data.downloads);
    const name = 'é'.repeat(135) + '.json'; // 275 bytes
    await downloadFromPage(session, name, '{"first":1}');
    const first = join(data.downloads, 'é'.repeat(125) + '.json'); // 255 bytes
    await waitFor('the first file', () => readFileSync(first, 'utf8') === '{"first":1}', 10000);
    await downloadFromPage(session, name, '{"second":2}');
    const second = join(data.downloads, 'é'.repeat(123) + ' (1).json');
    await waitFor('the second file', () => readFileSync(second, 'utf8') === '{"second":2}', 10000);
    assert.deepEqual(readdirSync(data.downloads).sort(), [first, second].map((p) => p.split('/').pop()).sort());
    for (const f of [first, second]) assert.ok(Buffer.byteLength(f.split('/').pop()) <= 255 && statSync(f).isFile());
    // The file is complete a moment before the shell hears that it finished.
    await waitFor('both saved lines', () => {
      const log = readFileSync(data.stderr, 'utf8');
      return log.includes(`download saved: ${first}\n`) && log.includes(`download saved: ${second}\n`);
    }, 5000);
    assert.deepEqual(windowsNamed('Download failed'), []);
  });
});
