import { afterEach, describe, expect, it } from 'vitest';
import { countRender } from './renderCount';
import { automated } from './test/automation';

afterEach(() => automated(false));

describe('countRender', () => {
  // Whether a driver controls the window, the rows drawn, what the page keeps.
  it.each<[string, boolean, [string, string][], unknown]>([
    ['a user\'s page counts nothing', false, [['vehicles', 'a'], ['vehicles', 'a']], undefined],
    ['under automation, per list and key', true, [['vehicles', 'a'], ['vehicles', 'b'], ['vehicles', 'a'], ['runs', 'a']], { vehicles: { a: 2, b: 1 }, runs: { a: 1 } }],
  ])('%s', (_label, driven, rows, kept) => {
    automated(driven);
    for (const [list, key] of rows) countRender(list, key);
    expect(window.__VORREL_RENDERS__).toEqual(kept);
  });
});
