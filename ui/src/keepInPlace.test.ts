import { describe, expect, it } from 'vitest';
import { scrollTargets } from './keepInPlace';

// A message 62 px tall appearing above the control moves it 62 px down; the
// scrollers, the nearest first, take that movement back as far as they can.
describe('how far each scroller goes to keep a control in place', () => {
  it.each<[string, number, { top: number; max: number }[], number[]]>([
    ['one scroller with room', 62, [{ top: 100, max: 500 }], [162]],
    ['a message gone: back up', -62, [{ top: 162, max: 500 }], [100]],
    ['at the end: the message made the room itself', 84, [{ top: 416, max: 500 }], [500]],
    ['at the top, a message gone: nothing to take back', -24, [{ top: 0, max: 300 }], [0]],
    ['a page that does not scroll', 62, [{ top: 0, max: 0 }], [0]],
    ['the editor first, the page for the rest', 62, [{ top: 480, max: 500 }, { top: 10, max: 400 }], [500, 52]],
    ['the editor alone when it has room', 62, [{ top: 0, max: 900 }, { top: 10, max: 400 }], [62, 10]],
    ['back up across both', -40, [{ top: 25, max: 500 }, { top: 100, max: 400 }], [0, 85]],
    ['no movement', 0, [{ top: 30, max: 500 }], [30]],
  ])('%s', (_label, shift, scrollers, targets) => {
    expect(scrollTargets(shift, scrollers)).toEqual(targets);
  });
});
