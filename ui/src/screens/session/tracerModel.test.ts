import { describe, expect, it } from 'vitest';
import type { DampingCurve } from '../../types';
import {
  buildTracedCurve,
  canvasPosition,
  clickAt,
  clickRefusal,
  INITIAL_TRACE,
  isTraceablePicture,
  modeHint,
  TRACER_MESSAGES,
  undoLast,
  type RefPoint,
  type TracePoint,
  type TraceState,
} from './tracerModel';

const N = 4.4482216152605;
const inGrid = (...inPerS: number[]) => inPerS.map((v) => v * 0.0254);

// A plot whose speed axis runs 0..20 from canvas x 60 to 660 (30 units per
// in/s) and whose force axis has 0 at canvas y 210 and 1000 at y 10 (5 per unit).
const ref = (px: number, py: number, val: number): RefPoint => ({ px, py, val });
const REFS = { x1: ref(60, 400, 0), x2: ref(660, 405, 20), y1: ref(30, 210, 0), y2: ref(25, 10, 1000) };
const at = (speed: number, force: number): TracePoint => ({ x: 60 + 30 * speed, y: 210 - force / 5 });

// Compression above the zero line, rebound drawn below it.
const COMP = [at(2, 100), at(8, 400), at(14, 550)];
const REB = [at(4, -300), at(12, -700)];
const GRID = inGrid(1, 5, 10, 15);
// At 1 the slowest click holds, 5 and 10 lie between clicks, 15 holds the fastest.
const COMP_LBF = [100, 250, 450, 550];
const REB_LBF = [300, 350, 600, 700];

const traced = (over: Partial<TraceState> = {}): TraceState => ({ ...INITIAL_TRACE, refs: REFS, comp: COMP, reb: REB, ...over });

function curveOf(state: TraceState, grid = GRID, units: 'imperial' | 'metric' = 'imperial'): DampingCurve {
  const built = buildTracedCurve(state, grid, units);
  if (!('curve' in built)) throw new Error(built.message);
  return built.curve;
}

function expectNear(got: readonly number[], want: readonly number[]) {
  expect(got).toHaveLength(want.length);
  got.forEach((g, i) => expect(g).toBeCloseTo(want[i], 6));
}
const lbf = (xs: number[]) => xs.map((x) => x * N);

describe('buildTracedCurve', () => {
  it('maps clicks along both axes, in/s and lbf to SI, onto the grid with the fixed zones', () => {
    const c = curveOf(traced());
    expect(c.grid.points_mps).toEqual(GRID);
    expectNear(c.compression_n, lbf(COMP_LBF));
    expectNear(c.rebound_n, lbf(REB_LBF));
    expect(c.zones).toEqual({ low_speed_max_mps: 0.0635, knee_mps: 0.2032, reb_low_speed_max_mps: 0.1016, reb_knee_mps: 0.254 });
  });

  it('reads the same clicks as m/s and N when the page shows metric at the build', () => {
    const c = curveOf(traced(), [1, 5, 10, 15], 'metric');
    expectNear(c.compression_n, COMP_LBF);
    expectNear(c.rebound_n, REB_LBF);
  });

  it.each([
    ['no rebound points give 0 everywhere', { reb: [] }, COMP_LBF, [0, 0, 0, 0]],
    ['one rebound point holds its force everywhere', { reb: [at(9, -420)] }, COMP_LBF, [420, 420, 420, 420]],
    ['no compression points give 0 everywhere', { comp: [] }, [0, 0, 0, 0], REB_LBF],
    ['one compression point holds its force everywhere', { comp: [at(3, 80)] }, [80, 80, 80, 80], REB_LBF],
    ['a compression curve drawn below the zero line reads positive', { comp: COMP.map((p) => ({ x: p.x, y: 420 - p.y })) }, COMP_LBF, REB_LBF],
  ])('%s', (_label, over, comp, reb) => {
    const c = curveOf(traced(over));
    expectNear(c.compression_n, lbf(comp));
    expectNear(c.rebound_n, lbf(reb));
  });

  it('holds the slowest and fastest clicks beyond them', () => {
    const c = curveOf(traced(), inGrid(0.1, 1.9, 14.1, 40));
    expectNear(c.compression_n, lbf([100, 100, 550, 550]));
    expectNear(c.rebound_n, lbf([300, 300, 700, 700]));
  });

  const leftToRight = curveOf(traced());
  it.each([
    ['right to left', [COMP[2], COMP[1], COMP[0]], [REB[1], REB[0]]],
    ['middle first', [COMP[1], COMP[2], COMP[0]], REB],
    ['middle last', [COMP[0], COMP[2], COMP[1]], [REB[1], REB[0]]],
  ])('clicks %s give the same curve as from left to right', (_label, comp, reb) => {
    expect(curveOf(traced({ comp, reb }))).toEqual(leftToRight);
  });

  // References of the same axes set another way round, or at 0, describe the same plot.
  it.each([
    ['X refs swapped', { ...REFS, x1: REFS.x2, x2: REFS.x1 }],
    ['Y refs swapped', { ...REFS, y1: REFS.y2, y2: REFS.y1 }],
    ['X refs inside the plot, neither at 0', { ...REFS, x1: ref(120, 0, 2), x2: ref(360, 9, 10) }],
    ['Y refs both off zero, below it', { ...REFS, y1: ref(0, 260, -250), y2: ref(0, 310, -500) }],
    ['a zero value on the second ref', { ...REFS, x1: ref(660, 0, 20), x2: ref(60, 0, 0) }],
  ])('%s map to the same curve', (_label, refs) => {
    const c = curveOf(traced({ refs }));
    expectNear(c.compression_n, leftToRight.compression_n);
    expectNear(c.rebound_n, leftToRight.rebound_n);
  });

  it.each([
    ['no references', INITIAL_TRACE.refs, TRACER_MESSAGES.missingRefs],
    ['X ref 2 missing', { ...REFS, x2: null }, TRACER_MESSAGES.missingRefs],
    ['Y ref 1 missing', { ...REFS, y1: null }, TRACER_MESSAGES.missingRefs],
    // Their values differ: the cause is where they were placed.
    ['X refs on one column', { ...REFS, x2: ref(60, 10, 20) }, 'Place the two X references at different points along the axis.'],
    ['Y refs on one row', { ...REFS, y2: ref(500, 210, 1000) }, 'Place the two Y references at different points along the axis.'],
    ['both axes without scale', { ...REFS, x2: ref(60, 10, 20), y2: ref(500, 210, 1000) }, TRACER_MESSAGES.sameX],
    // Placed apart, but the value field still held the first one's number.
    ['X refs of one value', { ...REFS, x2: ref(660, 405, 0) }, 'Give the two X references different values.'],
    ['Y refs of one value', { ...REFS, y2: ref(25, 10, 0) }, 'Give the two Y references different values.'],
    ['Y refs of one value other than 0', { ...REFS, y1: ref(30, 210, 1000) }, TRACER_MESSAGES.sameYValue],
    ['X refs of one value and Y refs on one row', { ...REFS, x2: ref(660, 405, 0), y2: ref(500, 210, 1000) }, TRACER_MESSAGES.sameXValue],
    ['X refs on one column with one value', { ...REFS, x2: ref(60, 10, 0) }, TRACER_MESSAGES.sameX],
  ])('%s: refused with its message', (_label, refs, message) => {
    expect(buildTracedCurve(traced({ refs }), GRID, 'imperial')).toEqual({ message });
  });

  it.each([
    ['no points', REFS, [], [], TRACER_MESSAGES.fewPoints],
    ['one point on each side', REFS, [COMP[0]], [REB[0]], TRACER_MESSAGES.fewPoints],
    ['missing references before missing points', { ...REFS, y2: null }, [], [], TRACER_MESSAGES.missingRefs],
    ['references without scale before missing points', { ...REFS, y1: ref(0, 10, 0) }, [COMP[0]], [], TRACER_MESSAGES.sameY],
    ['references of one value before missing points', { ...REFS, y1: ref(0, 300, 1000) }, [], [REB[0]], TRACER_MESSAGES.sameYValue],
  ])('%s: refused with its message', (_label, refs, comp, reb, message) => {
    expect(buildTracedCurve(traced({ refs, comp, reb }), GRID, 'imperial')).toEqual({ message });
  });

  it('gives the grid as a copy', () => {
    const grid = [...GRID];
    const c = curveOf(traced(), grid);
    grid[0] = 99;
    expect(c.grid.points_mps[0]).toBe(GRID[0]);
  });
});

describe('canvasPosition', () => {
  it.each([
    ['shown at its own size', { left: 0, top: 0, width: 660, height: 420 }, [660, 420], [660, 420]],
    ['shown smaller, right and bottom edges', { left: 200, top: 300, width: 550, height: 350 }, [750, 650], [660, 420]],
    ['shown smaller, top left corner', { left: 200, top: 300, width: 550, height: 350 }, [200, 300], [0, 0]],
    ['shown larger, the middle', { left: 10, top: 20, width: 1320, height: 840 }, [670, 440], [330, 210]],
    ['a stretched box scales each axis alone', { left: 0, top: 0, width: 330, height: 840 }, [330, 840], [660, 420]],
  ])('%s', (_label, rect, [cx, cy], want) => {
    const p = canvasPosition(cx, cy, rect);
    expect([p.x, p.y]).toEqual(want);
  });
});

describe('clickAt and undoLast', () => {
  const p = { x: 10, y: 20 };
  const q = { x: 30, y: 40 };

  it.each(['x1', 'x2', 'y1', 'y2'] as const)('in %s sets that reference with the value at the click and goes idle', (mode) => {
    const s = clickAt({ ...INITIAL_TRACE, mode }, p, 0);
    expect(s.mode).toBe('idle');
    expect(s.refs).toEqual({ ...INITIAL_TRACE.refs, [mode]: { px: 10, py: 20, val: 0 } });
    expect([s.comp, s.reb]).toEqual([[], []]);
  });

  it('a second reference click replaces the earlier one; the next click in idle adds nothing', () => {
    let s = clickAt({ ...INITIAL_TRACE, mode: 'y2' }, p, 100);
    s = clickAt({ ...s, mode: 'y2' }, q, 250);
    expect(s.refs.y2).toEqual({ px: 30, py: 40, val: 250 });
    expect(clickAt(s, p, 7)).toBe(s);
  });

  // Text the value entry cannot read arrives as NaN; an empty entry as 0.
  it.each([
    ['x2 with an unreadable value', 'x2', NaN, 'Value for next ref is not a number.', (s: TraceState) => s],
    ['y1 with an unreadable value', 'y1', NaN, 'Value for next ref is not a number.', (s: TraceState) => s],
    ['x2 with an empty value', 'x2', 0, '', (s: TraceState) => ({ ...s, mode: 'idle', refs: { ...s.refs, x2: { px: 10, py: 20, val: 0 } } })],
    ['comp, whatever the value', 'comp', NaN, '', (s: TraceState) => ({ ...s, comp: [p] })],
  ] as const)('a click in %s', (_label, mode, value, message, after) => {
    const s: TraceState = { ...INITIAL_TRACE, mode, refs: { ...INITIAL_TRACE.refs, x1: { px: 1, py: 2, val: 5 } }, reb: [q] };
    expect(clickRefusal(s, value)).toBe(message);
    expect(clickAt(s, p, value)).toEqual(after(s));
  });

  it('tracing appends in click order and stays in its mode', () => {
    const s = clickAt(clickAt({ ...INITIAL_TRACE, mode: 'reb' }, p, 5), q, 5);
    expect(s).toEqual({ ...INITIAL_TRACE, mode: 'reb', reb: [p, q] });
  });

  it('undo removes the last point of its side only, keeps the mode, and leaves an empty side as it is', () => {
    const s: TraceState = { ...INITIAL_TRACE, mode: 'x1', comp: [p, q], reb: [] };
    expect(undoLast(s, 'comp')).toEqual({ ...s, comp: [p] });
    expect(undoLast(s, 'reb')).toBe(s);
  });
});

describe('modeHint', () => {
  it.each([
    ['idle', 'imperial', 'Pick a calibration or trace mode, then click on the image.'],
    ['comp', 'metric', 'Click along the compression curve.'],
    ['reb', 'imperial', 'Click along the rebound curve.'],
    ['x1', 'imperial', 'Enter the in/s value above, then click that point on the axis.'],
    ['x2', 'metric', 'Enter the m/s value above, then click that point on the axis.'],
    ['y1', 'imperial', 'Enter the lbf value above, then click that point on the axis.'],
    ['y2', 'metric', 'Enter the N value above, then click that point on the axis.'],
  ] as const)('%s in %s', (mode, units, text) => {
    expect(modeHint(mode, units)).toBe(text);
  });
});

describe('pictures the tracer takes', () => {
  // A vector picture is a document the web view parses (a hostile one never
  // finishes); it is refused by its type or its name, before it is read.
  it.each([
    ['a PNG', 'plot.png', 'image/png', true],
    ['a JPEG without a type', 'plot.jpeg', '', true],
    ['a WebP', 'plot.webp', 'image/webp', true],
    ['a name that only holds "svg"', 'svg-export.png', 'image/png', true],
    ['an SVG', 'plot.svg', 'image/svg+xml', false],
    ['an SVG by its type alone', 'plot', 'image/svg+xml', false],
    ['an SVG type in capitals with a parameter', 'plot.png', 'IMAGE/SVG+XML; charset=utf-8', false],
    ['an SVG by its name alone', 'PLOT.SVG', '', false],
    ['a compressed SVG', 'plot.svgz', 'application/gzip', false],
  ])('%s: %s', (_label, name, type, taken) => {
    expect(isTraceablePicture({ name, type })).toBe(taken);
  });
});
