// Turning clicks on a picture of a dyno plot into a measured curve: where a
// click lands on the drawing surface, what each click does in each mode, and
// the straight-line axes from two references each. The values of the
// references are in the units the page shows when the curve is built.
import type { DampingCurve } from '../../types';
import { displayForce, displayVelocity, inPerSToMps, lbfToN, type Units } from '../../units';
import { interpLinear, MEASURED_ZONES } from './dynoImport';

// The drawing surface, whatever size the picture or the panel has.
export const CANVAS_WIDTH = 660;
export const CANVAS_HEIGHT = 420;

export type RefName = 'x1' | 'x2' | 'y1' | 'y2';
export type TraceSide = 'comp' | 'reb';
export type TracerMode = 'idle' | RefName | TraceSide;

export interface RefPoint {
  px: number;
  py: number;
  val: number; // in the display unit of its axis
}

export interface TracePoint {
  x: number;
  y: number;
}

export interface TraceState {
  mode: TracerMode;
  refs: Readonly<Record<RefName, RefPoint | null>>;
  comp: readonly TracePoint[];
  reb: readonly TracePoint[];
}

export const INITIAL_TRACE: TraceState = {
  mode: 'idle',
  refs: { x1: null, x2: null, y1: null, y2: null },
  comp: [],
  reb: [],
};

export const TRACER_MESSAGES = {
  missingRefs: 'Set both X and both Y reference points first.',
  fewPoints: 'Trace at least two points on a curve.',
  sameX: 'Place the two X references at different points along the axis.',
  sameY: 'Place the two Y references at different points along the axis.',
  sameXValue: 'Give the two X references different values.',
  sameYValue: 'Give the two Y references different values.',
  notRaster: 'Choose a PNG, JPEG, GIF, BMP or WebP picture of the plot.',
  refNotANumber: 'Value for next ref is not a number.',
} as const;

// A plot is traced from a raster picture. An SVG is a document the web view
// parses, entities and all, and a hostile one of a few kB never finishes:
// it is refused by its type or its name before any of it is read.
export function isTraceablePicture(file: { name: string; type: string }): boolean {
  const type = file.type.split(';')[0].trim().toLowerCase();
  return type !== 'image/svg+xml' && !/\.svgz?$/i.test(file.name);
}

export interface ShownRect {
  left: number;
  top: number;
  width: number;
  height: number;
}

// From the pointer on screen to canvas units, scaled by the canvas's shown
// size (the panel stretches it), so the shown right edge is 660.
export function canvasPosition(clientX: number, clientY: number, rect: ShownRect): TracePoint {
  return {
    x: ((clientX - rect.left) * CANVAS_WIDTH) / rect.width,
    y: ((clientY - rect.top) * CANVAS_HEIGHT) / rect.height,
  };
}

const placesRef = (mode: TracerMode): mode is RefName => mode !== 'idle' && mode !== 'comp' && mode !== 'reb';

// Why a click in this state places nothing: a reference needs a value, and
// text the entry cannot read (NaN) is none; '' when the click may go ahead.
export function clickRefusal(state: TraceState, refValue: number): string {
  return placesRef(state.mode) && Number.isNaN(refValue) ? TRACER_MESSAGES.refNotANumber : '';
}

// A reference click places that reference and goes back to idle; a trace
// click adds a point and stays; an idle click, or one that clickRefusal
// refuses, does nothing.
export function clickAt(state: TraceState, at: TracePoint, refValue: number): TraceState {
  const { mode } = state;
  if (mode === 'comp' || mode === 'reb') return { ...state, [mode]: [...state[mode], at] };
  if (!placesRef(mode) || clickRefusal(state, refValue)) return state;
  return { ...state, mode: 'idle', refs: { ...state.refs, [mode]: { px: at.x, py: at.y, val: refValue } } };
}

export function undoLast(state: TraceState, side: TraceSide): TraceState {
  return state[side].length === 0 ? state : { ...state, [side]: state[side].slice(0, -1) };
}

export const speedUnit = (units: Units): string => displayVelocity(0, units).unit;
export const forceUnit = (units: Units): string => displayForce(0, units).unit;

export function modeHint(mode: TracerMode, units: Units): string {
  switch (mode) {
    case 'idle':
      return 'Pick a calibration or trace mode, then click on the image.';
    case 'comp':
      return 'Click along the compression curve.';
    case 'reb':
      return 'Click along the rebound curve.';
    case 'x1':
    case 'x2':
      return `Enter the ${speedUnit(units)} value above, then click that point on the axis.`;
    default:
      return `Enter the ${forceUnit(units)} value above, then click that point on the axis.`;
  }
}

export type BuildResult = { curve: DampingCurve } | { message: string };

interface Axis {
  from: RefPoint;
  to: RefPoint;
  pos: (r: RefPoint) => number;
}

const along = ({ from, to, pos }: Axis, at: number): number =>
  from.val + ((at - pos(from)) * (to.val - from.val)) / (pos(to) - pos(from));

// One side's clicks as (m/s, N) magnitudes, slowest first; equal speeds keep
// their click order.
function sidePairs(points: readonly TracePoint[], speed: Axis, force: Axis, units: Units) {
  const imperial = units === 'imperial';
  const pairs = points.map((p) => {
    const v = along(speed, p.x);
    const f = along(force, p.y);
    // Absolute values: a plot may draw rebound below its zero line.
    return { v: Math.abs(imperial ? inPerSToMps(v) : v), f: Math.abs(imperial ? lbfToN(f) : f) };
  });
  return pairs.sort((a, b) => a.v - b.v);
}

// The traced curve on `grid` (m/s), or the message that says what is missing.
// Two references of one axis on the same canvas line give that axis no
// scale, so the build is refused rather than made of infinities; two with
// the same value (the value field keeps the last number typed) would map
// every point to that one value and import a flat curve.
export function buildTracedCurve(state: TraceState, grid: readonly number[], units: Units): BuildResult {
  const { x1, x2, y1, y2 } = state.refs;
  if (!x1 || !x2 || !y1 || !y2) return { message: TRACER_MESSAGES.missingRefs };
  if (x1.px === x2.px) return { message: TRACER_MESSAGES.sameX };
  if (x1.val === x2.val) return { message: TRACER_MESSAGES.sameXValue };
  if (y1.py === y2.py) return { message: TRACER_MESSAGES.sameY };
  if (y1.val === y2.val) return { message: TRACER_MESSAGES.sameYValue };
  if (state.comp.length < 2 && state.reb.length < 2) return { message: TRACER_MESSAGES.fewPoints };

  const speed: Axis = { from: x1, to: x2, pos: (r) => r.px };
  const force: Axis = { from: y1, to: y2, pos: (r) => r.py };
  const onGrid = (points: readonly TracePoint[]) => {
    const pairs = sidePairs(points, speed, force, units);
    const vs = pairs.map((p) => p.v);
    const fs = pairs.map((p) => p.f);
    return grid.map((v) => interpLinear(vs, fs, v));
  };
  return {
    curve: {
      grid: { points_mps: [...grid] },
      compression_n: onGrid(state.comp),
      rebound_n: onGrid(state.reb),
      zones: { ...MEASURED_ZONES },
    },
  };
}
