import { memo, useEffect, useState, type ComponentType } from 'react';
import type { Units } from '../units';
import { type CurveLayer, drawnLayers, EMPTY_TEXT } from './curveChartModel';

export type { CurveLayer } from './curveChartModel';

interface Props {
  layers: readonly CurveLayer[];
  units: Units;
  height?: number;
}

type Drawing = ComponentType<Props>;

// The chart library is more than half of the page's script. It is loaded
// when a chart first has a curve to draw, so the window's first frame does
// not wait for it; once loaded, every chart draws at once.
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

export const CurveChart = memo(function CurveChart(props: Props) {
  const [Drawn, setDrawn] = useState<Drawing | null>(() => drawing);
  const hasCurve = drawnLayers(props.layers).length > 0;

  useEffect(() => {
    if (!hasCurve || Drawn) return;
    let live = true;
    loadChartDrawing().then(
      (d) => live && setDrawn(() => d),
      (err: unknown) => console.error('chart failed to load', err),
    );
    return () => {
      live = false;
    };
  }, [hasCurve, Drawn]);

  if (!hasCurve) return <div className="plot-empty">{EMPTY_TEXT}</div>;
  // Until the library is there the chart's place is kept, at its height.
  if (!Drawn) return <div style={{ height: props.height ?? 380 }} />;
  return <Drawn {...props} />;
});
