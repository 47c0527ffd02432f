// Downloads the shell cannot save are told to the user: a regular file
// where the download directory should be, a read-only download folder or a
// full one makes "Export calibration" fail, and the window shows an error
// dialog naming the file and the system's reason while nothing is written
// anywhere; a second failure takes the open dialog over. Names longer than
// a file name may be are cut to fit, keeping the extension and the
// numbering, and a link put at a download's name while it is being written
// is neither followed nor replaced. A private folder a download could not
// remove (the application killed in flight, the folder turned read-only) is
// removed by a later one, while one a live download holds is kept, and so
// is a folder mounted at such a name, with what is in it. The window goes on
// answering while a download's sweep removes thousands of leftovers.
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import {
  closeSync, existsSync, lstatSync, mkdirSync, openSync, readdirSync, readFileSync, readlinkSync, readSync, rmSync, statSync,
  symlinkSync, writeFileSync, writeSync,
} from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { assertAccessible } from './axe.mjs';
import { ARTIFACTS, downloadLines, downloadSaved, endSession, invokeInPage, launch, newDataHome, webkitProcessOf } from './harness.mjs';
import { clickText, openScreen, percentiles, reportTiming, waitForReady, waitForText } from './page.mjs';
import { waitFor } from './webdriver.mjs';
import { clearSelection, has, hasXdotool, selectionText, windowsNamed, xdo } from './x11.mjs';

const PRIVATE_PREFIX = '.vorrel-download-';

// Every file under dir whose name starts with prefix, as paths.
const filesNamed = (dir, prefix) =>
  readdirSync(dir, { recursive: true })
    .map(String)
    .filter((p) => p.split('/').pop().startsWith(prefix))
    .map((p) => join(dir, p));

// Starts a download of `text` repeated `times` under `name` the way the screens do.
const downloadFromPage = (session, name, text, times = 1) =>
  session.execute(
    `const [name, text, times] = arguments;
     const url = URL.createObjectURL(new Blob([text.repeat(times)], { type: 'application/json' }));
     const a = document.createElement('a');
     a.href = url;
     a.download = name;
     a.click();
     URL.revokeObjectURL(url);
     return true;`,
    [name, text, times],
  );

// 64 MiB in 8-byte lines: still in flight when a test pauses a process
// (see pauseWhenDecided).
const LONG = { text: '{"x":1}\n', times: 8 << 20 };
const LONG_BYTES = LONG.text.length * LONG.times;
const downloadLong = (session, name) => downloadFromPage(session, name, LONG.text, LONG.times);

const appPid = (data) => Number(readFileSync(data.pidFile, 'utf8').trim());

// The web view's network process under the application pid, which writes
// the downloads.
function networkProcess(pid) {
  const network = webkitProcessOf(pid, 'WebKitNetworkPr');
  assert.ok(network, 'no network process under the application');
  return network;
}

const dialogs = () => windowsNamed('Download failed');

// The dialog's two lines as a user can select them: focus goes back from
// the Close button to the secondary line and then to the main one, a label
// selecting its text as it takes the focus; then back to Close. The
// selection is emptied first, so what is read is what the key selected.
async function dialogLines(dialog) {
  xdo('windowfocus', '--sync', dialog);
  const lines = [];
  for (let i = 0; i < 2; ++i) {
    await clearSelection();
    xdo('key', 'shift+Tab');
    lines.unshift(await waitFor('the selected line', () => selectionText(), 60000));
  }
  xdo('key', 'Tab', 'Tab');
  return lines;
}

// Mounts a tmpfs at dir; null, or why it cannot (mounting may not be allowed).
function mountTmpfs(dir, options) {
  try {
    execFileSync('mount', ['-t', 'tmpfs', '-o', options, 'tmpfs', dir], { stdio: 'pipe' });
    return null;
  } catch (e) {
    return String(e.stderr || e.message).trim();
  }
}

// Fills the file system that file is on: writes it until there is no room left.
function fill(file) {
  const fd = openSync(file, 'w');
  try {
    for (const chunk = Buffer.alloc(1 << 16, 'f'); ; ) writeSync(fd, chunk);
  } catch (e) {
    if (e.code !== 'ENOSPC') throw e;
  } finally {
    closeSync(fd);
  }
}

const lstatExists = (path) => {
  try {
    lstatSync(path);
    return true;
  } catch {
    return false;
  }
};

// Whether process pid has file open.
const hasOpen = (pid, file) =>
  readdirSync(`/proc/${pid}/fd`).some((fd) => {
    try {
      return readlinkSync(`/proc/${pid}/fd/${fd}`) === file;
    } catch {
      return false;
    }
  });

// The state letter of process pid ("R", "S", "T" when stopped, "Z"...);
// undefined once it is gone.
const processState = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/stat`, 'utf8').match(/^\d+ \(.*\) (\S)/)[1];
  } catch {
    return undefined;
  }
};

// Stops process pid (SIGSTOP). The signal takes effect a moment later: what
// the caller checks next must not change after it looked.
async function pause(pid) {
  process.kill(pid, 'SIGSTOP');
  await waitFor('the process to stop', () => processState(pid) === 'T' || processState(pid) === 't', 60000, 1);
}

const firstByte = (file) => {
  const fd = openSync(file, 'r');
  try {
    const b = Buffer.alloc(1);
    return readSync(fd, b, 0, 1, 0) ? b.toString('latin1') : '';
  } finally {
    closeSync(fd);
  }
};

// Starts a download and pauses process pid (SIGSTOP) as soon as the shell's
// file for it is in its private folder in dir, its name being chosen by
// then. The pause is not trusted to come in time: the caller checks that
// the next step (the web view's write, the shell's move) has not happened,
// and lets the process go on (SIGCONT). At 64 MiB the shell's reserving
// alone takes tens of milliseconds, against polling every millisecond.
async function pauseWhenDecided(dir, name, pid, start) {
  const started = start();
  const file = await waitFor('the file in the private folder', () =>
    readdirSync(dir).filter((f) => f.startsWith(PRIVATE_PREFIX)).map((d) => join(dir, d, name)).find((f) => existsSync(f)),
  20000, 1);
  await pause(pid);
  return { file, started };
}

describe('downloads that fail, long names and links', { timeout: 180000, skip: !hasXdotool && 'xdotool is not installed' }, () => {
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
    await assertAccessible(session, 'downloads-exported');
    const [dialog] = await waitFor('the error dialog', () => dialogs()[0] && dialogs(), 60000, 100);
    const [main] = windowsNamed('Vorrel');
    if (has('xprop', '-version')) {
      // On the application's window, not loose on the desktop.
      assert.match(execFileSync('xprop', ['-id', dialog, 'WM_TRANSIENT_FOR'], { encoding: 'utf8' }), new RegExp(`window id # 0x${Number(main).toString(16)}\\b`));
    }
    const log = await waitFor('the stderr line', () => downloadLines(data).length && downloadLines(data));
    assert.deepEqual(log, [`download failed: cannot create ${data.downloads}: Not a directory`]);
    assert.deepEqual(await dialogLines(dialog), ['\u201Cvorrel-calibration.json\u201D was not saved', 'Not a directory']);
    assert.equal(readFileSync(data.downloads, 'utf8'), 'a file where the download folder should be\n');
    assert.deepEqual(filesNamed(work, 'vorrel-calibration'), []);

    if (has('import', '-version')) {
      execFileSync('import', ['-window', dialog, join(ARTIFACTS(), 'download-failed-dialog.png')], { timeout: 60000 });
    }
    // Closing it leaves the application working.
    xdo('windowfocus', '--sync', dialog);
    xdo('key', 'Return');
    await waitFor('the dialog to close', () => dialogs().length === 0, 60000, 100);
    assert.equal((await invokeInPage(session, 'list_pistons')).value.length, 6);
  });

  it('cuts a name too long for the file system at a character, keeping extension and numbering', async () => {
    rmSync(data.downloads);
    const name = 'é'.repeat(135) + '.json'; // 275 bytes
    await downloadFromPage(session, name, '{"first":1}');
    const first = join(data.downloads, 'é'.repeat(125) + '.json'); // 255 bytes
    await waitFor('the first file', () => readFileSync(first, 'utf8') === '{"first":1}');
    await downloadFromPage(session, name, '{"second":2}');
    const second = join(data.downloads, 'é'.repeat(123) + ' (1).json');
    await waitFor('the second file', () => readFileSync(second, 'utf8') === '{"second":2}');
    await downloadSaved(data, first);
    await downloadSaved(data, second);
    assert.deepEqual(readdirSync(data.downloads).sort(), [first, second].map((p) => p.split('/').pop()).sort());
    for (const f of [first, second]) assert.ok(Buffer.byteLength(f.split('/').pop()) <= 255 && statSync(f).isFile());
    assert.deepEqual(dialogs(), []);
  });

  it('gives the reason of a read-only or full download folder, one dialog taking the next failure over', async (t) => {
    const before = readdirSync(data.downloads).sort();
    const logged = downloadLines(data).length;
    const exportFails = async (count) => {
      await clickText(session, 'Export calibration');
      return waitFor('the stderr line', () => downloadLines(data).length === logged + count && downloadLines(data).at(-1));
    };
    // Mounted over the folder, which shows again as it was once they are gone.
    let mounted = 0;
    try {
      const refused = mountTmpfs(data.downloads, 'ro,size=1m');
      if (refused) {
        t.skip(`mounting a file system is not allowed here (${refused})`);
        return;
      }
      ++mounted;
      assert.equal(await exportFails(1), `download failed: cannot write in ${data.downloads}: Read-only file system`);
      const [dialog] = await waitFor('the error dialog', () => dialogs()[0] && dialogs(), 60000, 100);
      assert.deepEqual(await dialogLines(dialog), ['\u201Cvorrel-calibration.json\u201D was not saved', 'Read-only file system']);
      assert.deepEqual(readdirSync(data.downloads), []);

      // A full one, while the first dialog is still open.
      execFileSync('umount', [data.downloads]);
      --mounted;
      assert.equal(mountTmpfs(data.downloads, 'size=64k'), null);
      ++mounted;
      fill(join(data.downloads, 'filler'));
      assert.equal(
        await exportFails(2),
        `download failed: cannot write ${join(data.downloads, 'vorrel-calibration.json')}: No space left on device`,
      );
      const lines = await waitFor('the dialog to show the new reason', async () => {
        const shown = await dialogLines(dialog);
        return shown[1] !== 'Read-only file system' && shown;
      }, 60000, 100);
      assert.deepEqual(lines, ['\u201Cvorrel-calibration.json\u201D was not saved', 'No space left on device']);
      assert.deepEqual(dialogs(), [dialog]);
      assert.deepEqual(readdirSync(data.downloads), ['filler']);
      xdo('windowfocus', '--sync', dialog);
      xdo('key', 'Return');
      await waitFor('the dialog to close', () => dialogs().length === 0, 60000, 100);
    } finally {
      while (mounted-- > 0) execFileSync('umount', [data.downloads]);
    }
    assert.deepEqual(readdirSync(data.downloads).sort(), before);
    assert.deepEqual(filesNamed(work, 'vorrel-calibration'), []);
    assert.deepEqual(filesNamed(work, PRIVATE_PREFIX), []);
  });

  it('neither follows nor replaces a link put at the name while the download is being written', async () => {
    const target = join(work, 'link-target.txt');
    writeFileSync(target, 'not to be touched\n');
    const pid = appPid(data);
    const name = 'vorrel-in-flight.json';
    const link = join(data.downloads, name);
    // The shell, paused with its name chosen, has not moved the file there yet.
    let paused = true;
    try {
      const { started } = await pauseWhenDecided(data.downloads, name, pid, () => downloadLong(session, name));
      assert.equal(lstatExists(link), false, 'the download was moved before the app could be paused');
      symlinkSync(target, link);
      process.kill(pid, 'SIGCONT');
      paused = false;
      await started;
    } finally {
      if (paused) process.kill(pid, 'SIGCONT');
    }
    const landed = join(data.downloads, 'vorrel-in-flight (1).json');
    await downloadSaved(data, landed);
    assert.ok(lstatSync(link).isSymbolicLink());
    assert.equal(readlinkSync(link), target);
    assert.equal(readFileSync(target, 'utf8'), 'not to be touched\n');
    assert.equal(statSync(landed).size, LONG_BYTES);
    assert.deepEqual(
      readdirSync(data.downloads).filter((f) => f.startsWith(PRIVATE_PREFIX) || f.startsWith('vorrel-in-flight')).sort(),
      [name, 'vorrel-in-flight (1).json'].sort(),
    );
    assert.deepEqual(dialogs(), []);
  });

  it('leaves no part of a file whose write fails midway, and gives the reason', async (t) => {
    const network = networkProcess(appPid(data));
    const refused = mountTmpfs(data.downloads, 'size=80m');
    if (refused) {
      t.skip(`mounting a file system is not allowed here (${refused})`);
      return;
    }
    const name = 'vorrel-midway.json';
    const logged = downloadLines(data).length;
    let paused = true;
    try {
      // The web view, paused before it opened the file, writes it only once
      // the folder is full; the shell's checks found room before that.
      const { file, started } = await pauseWhenDecided(data.downloads, name, network, () =>
        downloadLong(session, name));
      const begun = hasOpen(network, file) || lstatExists(join(data.downloads, name)) || (existsSync(file) && firstByte(file) === '{');
      assert.equal(begun, false, 'the web view began writing before it could be paused');
      await started;
      // A command answered now was taken after the shell's checks were done.
      assert.equal((await invokeInPage(session, 'list_pistons')).ok, true);
      fill(join(data.downloads, 'filler'));
      process.kill(network, 'SIGCONT');
      paused = false;
      const line = await waitFor('the stderr line', () => downloadLines(data).length > logged && downloadLines(data).at(-1));
      assert.equal(line, `download failed: cannot write ${join(data.downloads, name)}: No space left on device`);
      const [dialog] = await waitFor('the error dialog', () => dialogs()[0] && dialogs(), 60000, 100);
      assert.deepEqual(await dialogLines(dialog), [`\u201C${name}\u201D was not saved`, 'No space left on device']);
      assert.deepEqual(readdirSync(data.downloads), ['filler']);
      xdo('windowfocus', '--sync', dialog);
      xdo('key', 'Return');
      await waitFor('the dialog to close', () => dialogs().length === 0, 60000, 100);
    } finally {
      if (paused) process.kill(network, 'SIGCONT');
      execFileSync('umount', [data.downloads]);
    }
    assert.deepEqual(filesNamed(work, 'vorrel-midway'), []);
  });
});

// Whether some process holds an flock on path: util-linux flock, without waiting.
const locked = (path) => spawnSync('flock', ['-n', path, 'true']).status !== 0;

// Whether process pid still runs (a zombie counts as ended).
const running = (pid) => ![undefined, 'Z'].includes(processState(pid));

// Whether the application's sweep of leftover folders runs: its thread is
// listed under the process by its name.
const sweeping = (pid) =>
  readdirSync(`/proc/${pid}/task`).some((task) => {
    try {
      return readFileSync(`/proc/${pid}/task/${task}/comm`, 'utf8').trim() === 'vorrel-sweep';
    } catch {
      return false;
    }
  });

// Makes `count` folders in dir as downloads killed in flight leave them,
// each with the file its web view was writing.
function leaveFolders(dir, count, tag) {
  for (let i = 0; i < count; ++i) {
    const folder = join(dir, `${PRIVATE_PREFIX}${tag}${i}`);
    mkdirSync(folder);
    writeFileSync(join(folder, 'vorrel-calibration.json'), '{"left":');
  }
}

describe('private folders that downloads leave behind', { timeout: 240000 }, () => {
  const data = newDataHome('leftovers');
  let session;
  const privateDirs = () => readdirSync(data.downloads).filter((f) => f.startsWith(PRIVATE_PREFIX));
  const sweepEnded = () => waitFor('the sweep to end', () => !sweeping(appPid(data)), 60000, 20);
  // Waits until no leftover folder is left: the sweep runs beside the
  // download that started it and may end after that one is saved (its
  // thread, not yet running, may not even show under its name).
  const swept = () => waitFor('the leftovers swept', () => privateDirs().length === 0, 60000, 20);

  before(async () => {
    session = await launch(data);
    await waitForReady(session);
  });
  after(async () => endSession(session, data));

  it('holds the folder of a download in flight, and keeps one another process holds', { skip: !has('flock', '--version') && 'util-linux flock is not installed' }, async () => {
    mkdirSync(data.downloads, { recursive: true });
    // As another instance's download in flight would hold it.
    const theirs = join(data.downloads, `${PRIVATE_PREFIX}theirs`);
    mkdirSync(theirs);
    writeFileSync(join(theirs, 'theirs.json'), '{"in":"flight"');
    // A group of its own: the sleep holds the lock as well as flock.
    const holder = spawn('flock', [theirs, 'sleep', '600'], { stdio: 'ignore', detached: true });
    try {
      await waitFor('the other process to hold its folder', () => locked(theirs));
      const network = networkProcess(appPid(data));
      const name = 'vorrel-held.json';
      let paused = true;
      try {
        const { file, started } = await pauseWhenDecided(data.downloads, name, network, () =>
          downloadLong(session, name));
        await started;
        assert.equal(locked(dirname(file)), true, 'the application does not hold the folder of its download');
        process.kill(network, 'SIGCONT');
        paused = false;
        await downloadSaved(data, join(data.downloads, name));
        assert.equal(lstatExists(dirname(file)), false);
      } finally {
        if (paused) process.kill(network, 'SIGCONT');
      }
      assert.equal(readFileSync(join(theirs, 'theirs.json'), 'utf8'), '{"in":"flight"');
    } finally {
      process.kill(-holder.pid, 'SIGKILL');
    }
    await waitFor('the other process to let go', () => !locked(theirs));
    // Given up, it goes with the next download.
    await downloadFromPage(session, 'vorrel-after.json', '{"after":1}');
    await downloadSaved(data, join(data.downloads, 'vorrel-after.json'));
    await swept();
    assert.deepEqual(readdirSync(data.downloads).sort(), ['vorrel-after.json', 'vorrel-held.json']);
  });

  it('gives the reason of a folder remounted read-only in flight, and removes what it left once writable', { skip: !hasXdotool && 'xdotool is not installed' }, async (t) => {
    const network = networkProcess(appPid(data));
    mkdirSync(data.downloads, { recursive: true });
    const refused = mountTmpfs(data.downloads, 'size=80m');
    if (refused) {
      t.skip(`mounting a file system is not allowed here (${refused})`);
      return;
    }
    const name = 'vorrel-read-only.json';
    const logged = downloadLines(data).length;
    let paused = true;
    try {
      // Read-only before the web view opens the file: a file open for
      // writing would keep the remount from happening.
      const { file, started } = await pauseWhenDecided(data.downloads, name, network, () =>
        downloadLong(session, name));
      assert.equal(hasOpen(network, file), false, 'the web view opened the file before it could be paused');
      await started;
      // Nor may the shell, still reserving room in it: a command answered
      // now was taken after its checks were done.
      assert.equal((await invokeInPage(session, 'list_pistons')).ok, true);
      execFileSync('mount', ['-o', 'remount,ro', data.downloads]);
      process.kill(network, 'SIGCONT');
      paused = false;
      const line = await waitFor('the stderr line', () => downloadLines(data).length > logged && downloadLines(data).at(-1));
      assert.equal(line, `download failed: cannot write ${join(data.downloads, name)}: Read-only file system`);
      const [dialog] = await waitFor('the error dialog', () => dialogs()[0] && dialogs(), 60000, 100);
      assert.deepEqual(await dialogLines(dialog), [`\u201C${name}\u201D was not saved`, 'Read-only file system']);
      xdo('windowfocus', '--sync', dialog);
      xdo('key', 'Return');
      await waitFor('the dialog to close', () => dialogs().length === 0, 60000, 100);
      // Nothing could be removed from a read-only folder.
      assert.deepEqual(privateDirs(), [basename(dirname(file))]);

      execFileSync('mount', ['-o', 'remount,rw', data.downloads]);
      await downloadFromPage(session, name, '{"later":1}');
      await downloadSaved(data, join(data.downloads, name));
      await swept();
      assert.deepEqual(readdirSync(data.downloads), [name]);
      assert.equal(readFileSync(join(data.downloads, name), 'utf8'), '{"later":1}');
    } finally {
      if (paused) process.kill(network, 'SIGCONT');
      // Lazily: a download still writing there must not keep it over the
      // folder the next test uses.
      execFileSync('umount', ['-l', data.downloads]);
    }
  });

  it('removes, at the next download after a restart, the folder of a download killed in flight', async () => {
    const pid = appPid(data);
    const network = networkProcess(pid);
    const name = 'vorrel-killed.json';
    // The application, paused once the web view writes, never moves the
    // file the web view goes on writing; then it is killed.
    let paused = false;
    let killed = false;
    try {
      const started = downloadLong(session, name);
      started.catch(() => {});
      const file = await waitFor('the web view to write in the private folder', () =>
        privateDirs().map((d) => join(data.downloads, d, name)).find((f) => existsSync(f) && statSync(f).size > 0),
      20000, 1);
      paused = true;
      await pause(pid);
      assert.equal(lstatExists(join(data.downloads, name)), false, 'the download was moved before the app could be paused');
      await waitFor('the whole file in the private folder', () => statSync(file).size === LONG_BYTES);
      process.kill(pid, 'SIGKILL');
      killed = true;
      await waitFor('the network process to end', () => !running(network), 60000, 50);
      assert.deepEqual(privateDirs(), [basename(dirname(file))]);
    } finally {
      if (paused && !killed) process.kill(pid, 'SIGCONT');
    }
    await endSession(session, data);
    session = await launch(data);
    await waitForReady(session);
    await downloadFromPage(session, name, '{"after":"restart"}');
    await downloadSaved(data, join(data.downloads, name));
    await swept();
    assert.equal(readFileSync(join(data.downloads, name), 'utf8'), '{"after":"restart"}');
  });

  it("keeps the files of a folder mounted at a private folder's name", async (t) => {
    // Beside the download folder, on the same file system: only the mount
    // tells the two apart.
    const outside = join(dirname(data.downloads), 'outside');
    mkdirSync(join(outside, 'sub'), { recursive: true });
    writeFileSync(join(outside, 'setup.json'), '{"a user":"file"}');
    writeFileSync(join(outside, 'sub', 'inner.json'), '{"inner":1}');
    const mounted = join(data.downloads, `${PRIVATE_PREFIX}mnt`);
    mkdirSync(mounted);
    leaveFolders(data.downloads, 1, 'killed');
    try {
      execFileSync('mount', ['--bind', outside, mounted], { stdio: 'pipe' });
    } catch (e) {
      rmSync(mounted, { recursive: true });
      t.skip(`mounting is not allowed here (${String(e.stderr || e.message).trim()})`);
      return;
    }
    try {
      const name = 'vorrel-beside-mount.json';
      await downloadFromPage(session, name, '{"beside":"mount"}');
      await downloadSaved(data, join(data.downloads, name));
      // The sweep has run once the killed one's folder is gone; then it ends.
      await waitFor('the killed download\'s folder swept', () => !privateDirs().includes(`${PRIVATE_PREFIX}killed0`), 60000, 20);
      await sweepEnded();
      assert.deepEqual(privateDirs(), [basename(mounted)]);
      assert.equal(readFileSync(join(outside, 'setup.json'), 'utf8'), '{"a user":"file"}');
      assert.equal(readFileSync(join(outside, 'sub', 'inner.json'), 'utf8'), '{"inner":1}');
    } finally {
      execFileSync('umount', [mounted]);
      rmSync(mounted, { recursive: true });
    }
  });

  it('answers the page while the sweep of a download removes 10,000 leftovers, and lands the download whole', async () => {
    const tag = 'many-';
    leaveFolders(data.downloads, 10000, tag);
    const name = 'vorrel-swept.json';
    const text = '{"swept":true}';
    await downloadFromPage(session, name, text);
    // Commands one after another until the sweep is done, each counted by
    // how many leftovers were there once it was answered.
    const left = () => privateDirs().filter((f) => f.includes(tag)).length;
    const answeredWith = [];
    while (left() > 0) {
      const answer = await invokeInPage(session, 'list_pistons');
      assert.equal(answer.ok, true);
      answeredWith.push(left());
    }
    const during = answeredWith.filter((l) => l > 0 && l < 10000);
    console.log(`commands answered during the sweep: ${during.length} of ${answeredWith.length}`);
    assert.ok(during.length > 0, 'no command was answered while the sweep ran');
    await downloadSaved(data, join(data.downloads, name));
    assert.equal(readFileSync(join(data.downloads, name), 'utf8'), text);
    await sweepEnded();
    assert.deepEqual(privateDirs(), []);
  });

  it('reports the click-to-file time of an export in an empty folder, one of 100,000 files and one of 1,000 leftovers', async () => {
    rmSync(data.downloads, { recursive: true });
    mkdirSync(data.downloads);
    await openScreen(session, 'Shocks & Pistons');
    const file = join(data.downloads, 'vorrel-calibration.json');
    // From the click in the page to the file under its name, both on the
    // system clock; each export's sweep ends before the next begins.
    const exportOnce = async () => {
      const logged = downloadLines(data).length;
      const clicked = await session.execute(
        `const b = [...document.querySelectorAll('button')].find((e) => e.textContent.trim() === 'Export calibration');
         const t = Date.now();
         b.click();
         return t;`,
      );
      const landed = await waitFor('the export', () => existsSync(file) && Date.now(), 60000, 1);
      await waitFor('the saved line', () => downloadLines(data).length > logged);
      await sweepEnded();
      rmSync(file);
      return landed - clicked;
    };
    const trials = async (prepare) => {
      const ms = [];
      for (let i = 0; i < 9; ++i) {
        prepare?.(i);
        ms.push(await exportOnce());
      }
      return percentiles(ms);
    };
    const summary = { empty: await trials() };
    summary.leftovers_1000 = await trials((i) => leaveFolders(data.downloads, 1000, `trial${i}-`));
    for (let i = 0; i < 100000; ++i) writeFileSync(join(data.downloads, `ordinary-${i}.txt`), '');
    summary.files_100000 = await trials();
    rmSync(data.downloads, { recursive: true });
    reportTiming('download-timing', summary);
  });
});
