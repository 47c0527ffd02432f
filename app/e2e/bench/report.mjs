// A bench journey's figures, each beside its goal: written as bench-NAME.json
// among the artefacts (with the raw samples) and printed. A figure over its
// goal is marked, never failed: the machine's load shows in every timing.
import { writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { ARTIFACTS } from '../harness.mjs';
import { figureLine, heading } from './figures.mjs';

export { figure } from './figures.mjs';

// Writes and prints the figures of one bench journey under its title;
// `detail` keeps what they were worked out from.
export function reportBench(name, title, figures, detail = {}) {
  const report = {
    title,
    // The settings every start of the app got (the harness's VORREL_APP_ENV) and the load around.
    settings: process.env.VORREL_APP_ENV ?? '',
    load_average_1min: Number(loadavg()[0].toFixed(2)),
    figures,
    detail,
  };
  writeFileSync(join(ARTIFACTS(), `bench-${name}.json`), JSON.stringify(report, null, 2));
  const width = Math.max(...figures.map((f) => f.what.length));
  console.log([heading(report), ...figures.map((f) => figureLine(f, width))].join('\n'));
}
