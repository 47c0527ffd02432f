// The X server's side of the journeys that use the desktop's own dialogs:
// which tools are there, and the visible windows by their names (xdotool).
import { execFileSync } from 'node:child_process';

// Whether `tool arg` runs here.
export const has = (tool, arg) => {
  try {
    execFileSync(tool, [arg], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
};
export const hasXdotool = has('xdotool', 'version');

export const xdo = (...args) => execFileSync('xdotool', args, { encoding: 'utf8', timeout: 10000 }).trim();

// The visible windows whose whole name matches the pattern, as ids.
export const windowsNamed = (name) => {
  try {
    return xdo('search', '--onlyvisible', '--name', `^${name}$`).split('\n').filter(Boolean);
  } catch {
    return []; // xdotool exits 1 when nothing matches
  }
};
