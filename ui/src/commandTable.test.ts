// The page's command table and the native dispatcher's table must name the
// same 20 commands: a name on one side only is a call that can never work.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const here = (rel: string) => fileURLToPath(new URL(rel, import.meta.url));

function nativeNames(): string[] {
  const text = readFileSync(here('../../app/src/lib/command_table.cpp'), 'utf8');
  return [...text.matchAll(/\{"([a-z_]+)",\s*(?:true|false),\s*h_/g)].map((m) => m[1]).sort();
}

function pageNames(): string[] {
  const text = readFileSync(here('./api.ts'), 'utf8');
  return [...text.matchAll(/invokeCommand<[^(]*>\(\s*'([a-z_]+)'/gs)].map((m) => m[1]).sort();
}

describe('command tables', () => {
  it('the page and the native side list the same 20 commands', () => {
    expect(nativeNames()).toHaveLength(20);
    expect(pageNames()).toEqual(nativeNames());
  });
});
