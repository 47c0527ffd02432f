/// <reference types="vite/client" />
// The page's command table and the native dispatcher's table must name the
// same 20 commands: a name on one side only is a call that can never work.
// The sources come in as text through the bundler, so the test needs no
// Node-only modules and type-checks with the page's own settings.
import { describe, expect, it } from 'vitest';
import nativeTable from '../../app/src/lib/command_table.cpp?raw';
import pageTable from './api.ts?raw';

function nativeNames(): string[] {
  return [...nativeTable.matchAll(/\{"([a-z_]+)",\s*(?:true|false),\s*h_/g)].map((m) => m[1]).sort();
}

function pageNames(): string[] {
  return [...pageTable.matchAll(/invokeCommand<[^(]*>\(\s*'([a-z_]+)'/gs)].map((m) => m[1]).sort();
}

describe('command tables', () => {
  it('the page and the native side list the same 20 commands', () => {
    expect(nativeNames()).toHaveLength(20);
    expect(pageNames()).toEqual(nativeNames());
  });
});
