import { describe, expect, it } from 'vitest';
import { pressActs } from './press';

describe('which presses act', () => {
  it.each([
    ['a key press or a script (detail 0)', 0, true],
    ['a single click, or one after the double-click time', 1, true],
    ['the second press of a double click', 2, false],
    ['the third press of a triple click', 3, false],
    ['a later press of a long run of clicks', 7, false],
  ])('%s', (_label, detail, acts) => {
    expect(pressActs(detail)).toBe(acts);
  });
});
