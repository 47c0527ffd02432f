/// <reference types="vite/client" />
import { describe, expect, it } from 'vitest';

// Every module of the page by its path under src, with its source text.
const SOURCES = import.meta.glob<string>(['./**/*.{ts,tsx}', '!./**/*.test.{ts,tsx}', '!./test/**'], {
  query: '?raw',
  import: 'default',
  eager: true,
});

// The modules a file imports by a relative path (type-only imports included:
// a loop through them still ties the modules together).
function importsOf(path: string): string[] {
  const out: string[] = [];
  for (const [, specifier] of SOURCES[path].matchAll(/\bfrom\s+'(\.[^']*)'/g)) {
    const base = `.${new URL(specifier, `file:///src${path.slice(1)}`).pathname.slice('/src'.length)}`;
    const hit = [`${base}.ts`, `${base}.tsx`, `${base}/index.ts`, `${base}/index.tsx`].find((c) => c in SOURCES);
    if (hit) out.push(hit);
  }
  return out;
}

// The first import loop found, as the chain of modules, or null.
function findLoop(): string[] | null {
  const state = new Map<string, 'open' | 'done'>();
  const chain: string[] = [];
  const visit = (m: string): string[] | null => {
    if (state.get(m) === 'done') return null;
    if (state.get(m) === 'open') return [...chain.slice(chain.indexOf(m)), m];
    state.set(m, 'open');
    chain.push(m);
    for (const next of importsOf(m)) {
      const loop = visit(next);
      if (loop) return loop;
    }
    chain.pop();
    state.set(m, 'done');
    return null;
  };
  for (const m of Object.keys(SOURCES)) {
    const loop = visit(m);
    if (loop) return loop;
  }
  return null;
}

describe('module imports', () => {
  it('sees the store and the screen table', () => {
    expect(importsOf('./store.ts')).toContain('./api.ts');
    expect(importsOf('./screens/index.ts')).toContain('./screens/builder/StackBuilderScreen.tsx');
  });

  it('have no loop', () => {
    expect(findLoop()).toBeNull();
  });
});
