// Starts of the application timed from outside by xwatch (xwatch.c, built
// once per run into the work folder), as a user starts it: no driver, the
// data and config homes of `data`. Each start answers xwatch's line.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { directEnv } from '../harness.mjs';

export function timedStarts(data, count) {
  const xwatch = join(process.env.VORREL_WORK, 'xwatch');
  if (!existsSync(xwatch)) execFileSync('cc', ['-O2', '-o', xwatch, join(import.meta.dirname, 'xwatch.c'), '-lX11', '-lXext']);
  const env = directEnv(data);
  const runs = [];
  for (let i = 0; i < count; i++) {
    // A hang guard: xwatch itself ends the app 60 s after its window mapped without content.
    const out = execFileSync(xwatch, ['2500', process.env.VORREL_BIN], { env, encoding: 'utf8', timeout: 180000, stdio: ['ignore', 'pipe', 'pipe'] });
    runs.push(JSON.parse(out));
  }
  return runs;
}
