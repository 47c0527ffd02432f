import { describe, expect, it } from 'vitest';
import { drawTrace, type DrawingContext } from './tracerDrawing';
import { INITIAL_TRACE, type TraceState } from './tracerModel';

function recorder() {
  const calls: string[] = [];
  const ctx = {
    fillStyle: '',
    clearRect: (...a: number[]) => calls.push(`clear ${a.join(' ')}`),
    drawImage: (_img: unknown, ...a: number[]) => calls.push(`picture ${a.join(' ')}`),
    beginPath: () => calls.push('path'),
    arc: (x: number, y: number, r: number, from: number, to: number) =>
      calls.push(`arc ${x} ${y} r${r} ${from}..${to === 2 * Math.PI ? '2π' : to}`),
    fill() {
      calls.push(`fill ${this.fillStyle}`);
    },
  };
  return { ctx: ctx as unknown as DrawingContext, calls };
}

const picture = {} as CanvasImageSource;

describe('drawTrace', () => {
  it('draws the picture stretched over the whole surface, then nothing else without points', () => {
    const { ctx, calls } = recorder();
    drawTrace(ctx, picture, INITIAL_TRACE);
    expect(calls).toEqual(['clear 0 0 660 420', 'picture 0 0 660 420']);
  });

  it('puts a disc of radius 4 on every point: X refs, Y refs, compression, rebound, in their colours', () => {
    const state: TraceState = {
      mode: 'comp',
      // Set in another order than drawn, with one missing.
      refs: { y2: { px: 5, py: 6, val: 0 }, x2: { px: 3, py: 4, val: 1 }, x1: { px: 1, py: 2, val: 0 }, y1: null },
      comp: [{ x: 7, y: 8 }, { x: 9, y: 10 }],
      reb: [{ x: 11, y: 12 }],
    };
    const { ctx, calls } = recorder();
    drawTrace(ctx, picture, state);
    const dot = (x: number, y: number, colour: string) => ['path', `arc ${x} ${y} r4 0..2π`, `fill ${colour}`];
    expect(calls.slice(2)).toEqual([
      ...dot(1, 2, '#4ea1ff'),
      ...dot(3, 4, '#4ea1ff'),
      ...dot(5, 6, '#ffb020'),
      ...dot(7, 8, '#3ddc84'),
      ...dot(9, 10, '#3ddc84'),
      ...dot(11, 12, '#ff5470'),
    ]);
  });
});
