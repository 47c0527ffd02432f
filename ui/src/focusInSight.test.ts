import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { keepFocusInSight } from './focusInSight';

let remove: () => void;
let a: HTMLButtonElement;
let b: HTMLInputElement;
let revealed: Element[];

beforeEach(() => {
  document.body.innerHTML = '<button id="a">a</button><input id="b">';
  a = document.getElementById('a') as HTMLButtonElement;
  b = document.getElementById('b') as HTMLInputElement;
  revealed = [];
  Element.prototype.scrollIntoView = vi.fn(function (this: Element, arg?: boolean | ScrollIntoViewOptions) {
    expect(arg).toEqual({ block: 'nearest', inline: 'nearest' });
    revealed.push(this);
  });
  remove = keepFocusInSight();
});
afterEach(() => remove());

const key = (type: 'keydown' | 'keyup', k: string, shiftKey = false) =>
  document.activeElement!.dispatchEvent(new KeyboardEvent(type, { key: k, shiftKey, bubbles: true }));

describe('a control focused by Tab is brought whole into view', () => {
  // Focus starts on the first control; each act moves it.
  it.each<[string, () => void, string[]]>([
    ['Tab', () => (key('keydown', 'Tab'), b.focus()), ['b']],
    ['Shift+Tab', () => (b.focus(), key('keydown', 'Tab', true), a.focus()), ['a']],
    ['a press', () => (a.dispatchEvent(new Event('pointerdown', { bubbles: true })), b.focus()), []],
    ['a script, after Tab was let go', () => (key('keydown', 'Tab'), key('keyup', 'Tab'), b.focus()), []],
    ['another key', () => (key('keydown', 'Enter'), b.focus()), []],
  ])('%s', (_label, act, ids) => {
    a.focus();
    revealed = [];
    act();
    expect(revealed.map((e) => e.id)).toEqual(ids);
  });

  it('stops once removed', () => {
    remove();
    key('keydown', 'Tab');
    b.focus();
    expect(revealed).toEqual([]);
  });
});
