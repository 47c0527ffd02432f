import { memo, useEffect, useState, type ComponentType } from 'react';
import type { Units } from '../units';
import { type CurveLayer, drawnLayers, EMPTY_TEXT } from './curveChartModel';

export type { CurveLayer } from './curveChartModel';

const DEFAULT_LABEL = 'damping curves';

interface Props {
  layers: readonly CurveLayer[];
  units: Units;
  height?: number;
  // What a screen reader calls the chart and the table of its values.
  label?: string;
}

type Drawing = ComponentType<Props & { label: string }>;

// The chart library is more than half of the page's script. It is left out
// of the first script, so the window's first frame does not wait for it, and
// fetched once that frame is painted (or when a chart first has a curve, if
// that comes sooner); once loaded, every chart draws at once.
let drawing: Drawing | null = null;
let loading: Promise<Drawing> | null = null;

export function loadChartDrawing(): Promise<Drawing> {
  loading ??= import('./CurveChartDrawing').then(
    (m) => (drawing = m.CurveChartDrawing),
    (err: unknown) => {
      loading = null; // the next chart asks again
      throw err;
    },
  );
  return loading;
}

// Fetches the chart's code once the frame being made now is on screen, so a
// screen that draws a chart at start does not wait for it then, and the
// first frame does not wait for it either: the frame reaches the screen in a
// task after its own animation frame, so the fetch waits for the next one.
// A failure is left to the first chart that needs the code: it asks again
// and reports it.
export function loadChartDrawingAfterPaint(): void {
  const fetchCode = () => setTimeout(() => loadChartDrawing().catch(() => {}), 0);
  requestAnimationFrame(() => requestAnimationFrame(fetchCode));
}

export const CurveChart = memo(function CurveChart(props: Props) {
  const [loaded, setLoaded] = useState<Drawing | null>(() => drawing);
  // Loaded since this chart was made (fetched ahead): drawn at once, not a frame later.
  const Drawn = loaded ?? drawing;
  const hasCurve = drawnLayers(props.layers).length > 0;

  useEffect(() => {
    if (!hasCurve || Drawn) return;
    let live = true;
    loadChartDrawing().then(
      (d) => live && setLoaded(() => d),
      (err: unknown) => console.error('chart failed to load', err),
    );
    return () => {
      live = false;
    };
  }, [hasCurve, Drawn]);

  if (!hasCurve) return <div className="plot-empty">{EMPTY_TEXT}</div>;
  // Until the library is there the chart's place is kept, at its height.
  if (!Drawn) return <div style={{ height: props.height ?? 380 }} />;
  return <Drawn {...props} label={props.label ?? DEFAULT_LABEL} />;
});
