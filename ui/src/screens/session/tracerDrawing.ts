// What the tracer's canvas shows: the picture stretched over the whole
// surface and a dot at every reference and traced point, in the colours of
// the curves they belong to.
import { CANVAS_HEIGHT, CANVAS_WIDTH, type TraceState } from './tracerModel';

// The part of a 2D context the drawing uses, so a test can record it.
export type DrawingContext = Pick<
  CanvasRenderingContext2D,
  'clearRect' | 'drawImage' | 'beginPath' | 'arc' | 'fill' | 'fillStyle'
>;

export const DOT_RADIUS = 4;
export const DOT_COLOURS = {
  x: '#4ea1ff',
  y: '#ffb020',
  comp: '#3ddc84',
  reb: '#ff5470',
} as const;

export function drawTrace(ctx: DrawingContext, picture: CanvasImageSource, state: TraceState): void {
  ctx.clearRect(0, 0, CANVAS_WIDTH, CANVAS_HEIGHT);
  ctx.drawImage(picture, 0, 0, CANVAS_WIDTH, CANVAS_HEIGHT);
  const dot = (x: number, y: number, colour: string) => {
    ctx.fillStyle = colour;
    ctx.beginPath();
    ctx.arc(x, y, DOT_RADIUS, 0, 2 * Math.PI);
    ctx.fill();
  };
  const { x1, x2, y1, y2 } = state.refs;
  for (const r of [x1, x2]) if (r) dot(r.px, r.py, DOT_COLOURS.x);
  for (const r of [y1, y2]) if (r) dot(r.px, r.py, DOT_COLOURS.y);
  for (const p of state.comp) dot(p.x, p.y, DOT_COLOURS.comp);
  for (const p of state.reb) dot(p.x, p.y, DOT_COLOURS.reb);
}
