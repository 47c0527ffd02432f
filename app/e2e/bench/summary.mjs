// Prints the figures that the bench journeys left in one or more artefact
// folders, each beside its goal. Given several folders (runs of the same
// journeys with other settings), their figures stand side by side, a column
// each, headed by the settings of its run; a figure over its goal is marked *.
//
//   node app/e2e/bench/summary.mjs ARTEFACT_DIR [ARTEFACT_DIR...]
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { figureLine, heading, valueText } from './figures.mjs';

const dirs = process.argv.slice(2);
if (dirs.length === 0) {
  console.error('usage: summary.mjs ARTEFACT_DIR [ARTEFACT_DIR...]');
  process.exit(2);
}
// Per folder: its reports by file name.
const runs = dirs.map((dir) =>
  Object.fromEntries(
    (existsSync(dir) ? readdirSync(dir) : [])
      .filter((f) => /^bench-.+\.json$/.test(f))
      .map((f) => [f, JSON.parse(readFileSync(join(dir, f), 'utf8'))]),
  ),
);
const files = [...new Set(runs.flatMap((r) => Object.keys(r)))].sort();
if (files.length === 0) console.log('no bench figures in', dirs.join(' '));

for (const file of files) {
  const reports = runs.map((r) => r[file]);
  const first = reports.find(Boolean);
  if (dirs.length === 1) {
    console.log(`\n${heading(first)}`);
    const width = Math.max(...first.figures.map((f) => f.what.length));
    for (const f of first.figures) console.log(figureLine(f, width));
    continue;
  }
  console.log(`\n${first.title}`);
  const heads = reports.map((r, i) => (r ? r.settings || '(default)' : dirs[i]));
  const width = Math.max(...first.figures.map((f) => f.what.length));
  const cols = heads.map((h) => Math.max(h.length, 8));
  console.log(`  ${''.padEnd(width)}  ${heads.map((h, i) => h.padStart(cols[i])).join('  ')}   goal (ms)`);
  for (const f of first.figures) {
    const values = reports.map((r) => r?.figures.find((g) => g.what === f.what));
    console.log(`  ${f.what.padEnd(width)}  ${values.map((v, i) => valueText(v).padStart(cols[i])).join('  ')}   ${f.goal === null ? '' : `< ${f.goal}`}`);
  }
}
