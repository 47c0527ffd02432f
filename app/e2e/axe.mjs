// The rule engine axe-core run in the real page: each screen state the
// journeys reach is checked for controls without a name (entries,
// drop-downs, buttons), labels given only by a title, and ARIA misused.
// Colour contrast is not checked: the colours are the product's own.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { ARTIFACTS } from './harness.mjs';

const ENGINE = readFileSync(new URL('./node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');
const NAME_RULES = ['button-name', 'input-button-name', 'label', 'select-name', 'label-title-only'];

// Loads the engine into the page once (a reload or a new page needs it again).
async function loadEngine(session) {
  const there = await session.execute('return typeof window.axe === "object";');
  if (!there) await session.execute('(0, eval)(arguments[0]); return true;', [ENGINE], 60000);
}

// The rules' findings on the page as it is now: each broken rule with the
// elements that break it.
export async function axeViolations(session) {
  await loadEngine(session);
  return session.execute(
    `const rules = [...arguments[0], ...axe.getRules().map((r) => r.ruleId).filter((id) => id.startsWith('aria-'))];
     return axe.run(document, { runOnly: { type: 'rule', values: rules }, resultTypes: ['violations'] }).then((r) =>
       r.violations.map((v) => ({ id: v.id, help: v.help,
         nodes: v.nodes.map((n) => ({ target: n.target.join(' '), html: n.html.slice(0, 200) })) })));`,
    [NAME_RULES],
    120000,
  );
}

// Fails with the findings, kept beside the screenshots as axe-{state}.json,
// when the page breaks a rule.
export async function assertAccessible(session, state) {
  const violations = await axeViolations(session);
  if (violations.length === 0) return;
  writeFileSync(join(ARTIFACTS(), `axe-${state}.json`), JSON.stringify(violations, null, 2));
  const lines = violations.flatMap((v) => [`${v.id}: ${v.help}`, ...v.nodes.map((n) => `  ${n.target}  ${n.html}`)]);
  assert.fail(`${state}: the page breaks ${violations.length} accessibility rule(s)\n${lines.join('\n')}`);
}
