// Launching the real executable through WebKitWebDriver, each session with
// its own data directory, and reading that directory's database.
import { execFileSync, spawn } from 'node:child_process';
import { chmodSync, closeSync, mkdirSync, openSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { HANG_MS, Session, waitFor } from './webdriver.mjs';
import { windowPng, windowsOf } from './x11.mjs';

export const IDENTIFIER = 'com.vorrel.app';
const env = (name) => {
  const v = process.env[name];
  if (!v) throw new Error(`${name} is not set; run the tests through run.sh`);
  return v;
};
export const ARTIFACTS = () => env('VORREL_ARTIFACTS');
// Settings every start of the app gets, as NAME=value words in
// VORREL_APP_ENV: the bench runs its journeys once per setting so.
const appEnv = () =>
  Object.fromEntries((process.env.VORREL_APP_ENV ?? '').split(/\s+/).filter((w) => w.indexOf('=') > 0).map((w) => [w.slice(0, w.indexOf('=')), w.slice(w.indexOf('=') + 1)]));

let launches = 0;

// A data home for one session; prepare(dir) may put files in the app's
// data directory before the app starts. The session also gets its own
// download directory, named to GLib the way a desktop names it (the
// user-dirs.dirs file of its config home) and not created beforehand, and
// its own file of what the app writes on standard error.
export function newDataHome(name, prepare) {
  const tag = `${name}-${++launches}`;
  const home = join(env('VORREL_WORK'), `data-${tag}`);
  const appDir = join(home, IDENTIFIER);
  if (prepare) {
    mkdirSync(appDir, { recursive: true });
    prepare(appDir);
  }
  const config = join(env('VORREL_WORK'), `config-${tag}`);
  const downloads = join(env('VORREL_WORK'), `home-${tag}`, 'Downloads');
  // Where "Print to File" puts its PDF; a user's Documents folder exists.
  const documents = join(env('VORREL_WORK'), `home-${tag}`, 'Documents');
  mkdirSync(config, { recursive: true });
  mkdirSync(documents, { recursive: true });
  writeFileSync(join(config, 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloads}"\nXDG_DOCUMENTS_DIR="${documents}"\n`);
  const stderr = join(ARTIFACTS(), `app-stderr-${tag}.log`);
  writeFileSync(stderr, '');
  return { home, appDir, db: join(appDir, 'vorrel.sqlite'), config, downloads, documents, stderr };
}

// The driver starts the binary with its own environment; a wrapper gives
// this session its data home, and `extraEnv` what a desktop sets for it
// (its language, its text scaling).
export async function launch(data, binary = env('VORREL_BIN'), extraEnv = {}) {
  const wrapper = join(env('VORREL_WORK'), `vorrel-${launches}.sh`);
  data.pidFile = `${wrapper}.pid`;
  const vars = { XDG_DATA_HOME: data.home, XDG_CONFIG_HOME: data.config, ...appEnv(), ...extraEnv };
  const assignments = Object.entries(vars)
    .map(([k, v]) => `${k}='${v}'`)
    .join(' ');
  // exec keeps the process id, so the file names the application itself.
  writeFileSync(
    wrapper,
    `#!/bin/sh\necho $$ > '${data.pidFile}'\n` + `${assignments} exec '${binary}' "$@" 2>>'${data.stderr}'\n`,
  );
  chmodSync(wrapper, 0o755);
  const session = await Session.create(env('VORREL_DRIVER_URL'), {
    browserName: 'vorrel',
    'webkitgtk:browserOptions': { binary: wrapper, args: ['--automation'] },
  });
  session.data = data;
  return session;
}

// What the session's window shows now, as a PNG, taken off the X server: the
// window draws as a user's does, its first frames without GL compositing,
// and the driver's own capture needs the web view to composite with GL. Two
// frames pass first, so that the last change is on screen.
export async function screenshot(session) {
  await session.execute('return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))));');
  const pid = Number(readFileSync(session.data.pidFile, 'utf8').trim());
  const win = await waitFor(`the window of ${pid}`, () => windowsOf(pid)[0]);
  return windowPng(win);
}

// The environment of a start without the driver, as a user starts the app:
// this session's data and config homes and no desktop settings store.
export const directEnv = (data, extra = {}) => ({
  ...process.env,
  XDG_DATA_HOME: data.home,
  XDG_CONFIG_HOME: data.config,
  GSETTINGS_BACKEND: 'memory',
  ...appEnv(),
  ...extra,
});

// Starts the app without the driver, with the arguments given; what it
// writes on stderr goes to the session's file.
export function startDirect(data, extra, args = []) {
  const err = openSync(data.stderr, 'a');
  const app = spawn(env('VORREL_BIN'), args, { env: directEnv(data, extra), stdio: ['ignore', 'ignore', err] });
  closeSync(err);
  return app;
}

// Ends an app started without the driver: asked first, killed after 5 s.
// Returns once it has ended, so its data directory is free for the next start.
export async function stopDirect(app) {
  if (!app || app.exitCode !== null || app.signalCode !== null) return;
  const ended = new Promise((r) => app.once('exit', r));
  app.kill('SIGTERM');
  await Promise.race([ended, new Promise((r) => setTimeout(r, 5000))]);
  if (app.exitCode === null && app.signalCode === null) app.kill('SIGKILL');
  await ended;
}

// The shell's lines about downloads on the app's standard error, in order.
export const downloadLines = (data) => readFileSync(data.stderr, 'utf8').match(/^download .*$/gm) ?? [];

// Waits for the line the shell writes once the download to path is saved:
// the file is under its name a moment before, its private folder not yet removed.
export const downloadSaved = (data, path, timeoutMs = HANG_MS) =>
  waitFor(`the saved line of ${path}`, () => downloadLines(data).includes(`download saved: ${path}`), timeoutMs);

// Whether the application of this data home still runs (a zombie left for
// the driver to reap counts as ended).
export function appRunning(data) {
  try {
    const pid = readFileSync(data.pidFile, 'utf8').trim();
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return !/^\d+ \(.*\) Z/.test(stat);
  } catch {
    return false;
  }
}

// Ends the session; the application must end with its window. Kills it by
// its own process id if it does not, so no test leaves it behind; either way
// it has ended on return, and its data directory is free for the next start.
export async function endSession(session, data) {
  if (!session) return true;
  await session.delete().catch(() => {});
  const ended = async (ms) => {
    const end = Date.now() + ms;
    while (appRunning(data) && Date.now() < end) await new Promise((r) => setTimeout(r, 50));
    return !appRunning(data);
  };
  if (await ended(HANG_MS)) return true;
  try {
    process.kill(Number(readFileSync(data.pidFile, 'utf8').trim()), 'SIGKILL');
  } catch {}
  await ended(HANG_MS);
  return false;
}

export function sql(dbPath, query) {
  return execFileSync('sqlite3', ['-readonly', dbPath, query], { encoding: 'utf8', timeout: HANG_MS }).trim();
}

// Calls a command through the page's bridge; resolves with
// { ok, value } so that rejections can be inspected too.
export function invokeInPage(session, name, args = {}) {
  return session.execute(
    `const [name, args] = arguments;
     return window.__VORREL__.invoke(name, args).then(
       (value) => ({ ok: true, value }), (error) => ({ ok: false, error, type: typeof error }));`,
    [name, args],
  );
}

// One of WebKit's processes under the application: the running process
// whose name starts with `name` ("WebKitWebProces", "WebKitNetworkPr") and
// that descends from appPid; null when there is none. One that ended and
// waits to be reaped (a zombie) does not count.
export function webkitProcessOf(appPid, name) {
  const stat = (pid) => {
    try {
      const [, comm, rest] = readFileSync(`/proc/${pid}/stat`, 'utf8').trim().match(/^\d+ \((.*)\) (.*)$/);
      const [state, ppid] = rest.split(' ');
      return { comm, state, ppid: Number(ppid) };
    } catch {
      return null;
    }
  };
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    const s = stat(pid);
    if (!s?.comm.startsWith(name) || s.state === 'Z') continue;
    for (let up = stat(pid)?.ppid; up > 1; up = stat(up)?.ppid) if (up === appPid) return Number(pid);
  }
  return null;
}
