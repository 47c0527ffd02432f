import { memo, useCallback, useId, useMemo, useState } from 'react';
import {
  CartesianGrid,
  Legend,
  Line,
  LineChart,
  ReferenceLine,
  ResponsiveContainer,
  Tooltip,
  type TooltipProps,
  XAxis,
  YAxis,
} from 'recharts';
import type { Units } from '../units';
import {
  AXIS_TEXT_COLOR,
  chartModel,
  chartTable,
  compKey,
  type CurveLayer,
  EMPTY_TEXT,
  GRID_COLOR,
  rebKey,
  svgSpaces,
  tickText,
  tooltipHeading,
  tooltipValue,
  ZERO_LINE_COLOR,
} from './curveChartModel';
import { CurveChartTable } from './CurveChartTable';

interface Props {
  layers: readonly CurveLayer[];
  units: Units;
  height?: number;
  label: string;
}

// The round ticks never crowd each other, so every one is drawn (interval 0)
// and the library need not measure tick texts to thin them out.
// Fixed props live outside the component, so a redraw hands the chart the
// same objects and only the rows and layers change.
const MARGIN = { top: 8, right: 16, bottom: 18, left: 8 };
const TICK = { fill: AXIS_TEXT_COLOR, fontSize: 11 };
const AXIS = { type: 'number', tick: TICK, tickFormatter: tickText, interval: 0 } as const;
const TOOLTIP_STYLE = { background: '#16181d', border: '1px solid #2a2e36', fontSize: 12 };
// The speed title hangs below its axis; the padding keeps the legend clear of it.
const LEGEND_STYLE = { fontSize: 11, paddingTop: 14 };
// One side of a layer, drawn as a monotone curve without markers; the
// rebound side has no legend entry of its own.
const seriesLine = (layer: CurveLayer, dataKey: string, side: 'comp' | 'reb') => (
  <Line
    key={`${layer.name}-${side}`}
    type="monotone"
    dataKey={dataKey}
    name={dataKey}
    stroke={layer.color}
    strokeWidth={2}
    strokeDasharray={layer.dashed ? '5 4' : undefined}
    dot={false}
    isAnimationActive={false}
    legendType={side === 'reb' ? 'none' : undefined}
  />
);
const axisTitle = (value: string) => ({ value: svgSpaces(value), fill: AXIS_TEXT_COLOR, fontSize: 11 });

// Compression up, rebound down, one pair of lines per layer. Drawn without
// animation: the Stack Builder redraws on every edit. Memoised, so the
// session screen's busy flag and other state changes do not redraw it.
export const CurveChartDrawing = memo(function CurveChartDrawing({ layers, units, height = 380, label }: Props) {
  const model = useMemo(() => chartModel(layers, units), [layers, units]);
  const table = useMemo(() => model && chartTable(model, units), [model, units]);
  const captionId = useId();
  const labels = useMemo(
    () =>
      model && {
        x: { ...axisTitle(model.titles.x), position: 'insideBottom' as const, offset: -8 },
        y: { ...axisTitle(model.titles.y), angle: -90, position: 'insideLeft' as const },
        zones: model.zones.map((z) => ({ value: z.label, position: z.position, fill: z.labelColor, fontSize: 10 })),
      },
    [model],
  );
  const tooltip = useMemo(() => {
    const order = model?.order ?? [];
    return {
      labelFormatter: (v: unknown) => tooltipHeading(v, units),
      formatter: (value: unknown) => tooltipValue(value, units),
      // Drawing order, not the library's alphabetical default.
      itemSorter: (item: { dataKey?: unknown }) => order.indexOf(String(item.dataKey)),
    } satisfies Partial<TooltipProps<number, string>>;
  }, [model, units]);

  // The chart's width, read when its place is laid out and before that
  // frame is painted: the container alone reads it only after the frame, so
  // the first chart shown would paint once empty and draw a frame later.
  const [width, setWidth] = useState(-1);
  const place = useCallback((el: HTMLDivElement | null) => {
    if (el) setWidth(Math.round(el.getBoundingClientRect().width));
  }, []);

  if (!model || !labels || !table) return <div className="plot-empty">{EMPTY_TEXT}</div>;

  // A screen reader reads the table of the values drawn, not the drawing's
  // ticks and legend words.
  return (
    <div role="figure" aria-labelledby={captionId}>
      <div ref={place} aria-hidden="true">
        {width >= 0 && (
          <ResponsiveContainer width="100%" height={height} initialDimension={{ width, height }}>
            <LineChart data={model.rows} margin={MARGIN}>
              <CartesianGrid stroke={GRID_COLOR} />
              <XAxis {...AXIS} dataKey="v" domain={model.domains.x} ticks={model.ticks.x} label={labels.x} />
              <YAxis {...AXIS} domain={model.domains.y} ticks={model.ticks.y} label={labels.y} />
              <Tooltip contentStyle={TOOLTIP_STYLE} {...tooltip} />
              <Legend wrapperStyle={LEGEND_STYLE} />
              <ReferenceLine y={0} stroke={ZERO_LINE_COLOR} />
              {model.zones.map((z, i) => (
                <ReferenceLine key={z.label} x={z.x} stroke={z.stroke} strokeDasharray="2 4" label={labels.zones[i]} />
              ))}
              {model.drawn.flatMap((layer) => [
                seriesLine(layer, compKey(layer.name), 'comp'),
                seriesLine(layer, rebKey(layer.name), 'reb'),
              ])}
            </LineChart>
          </ResponsiveContainer>
        )}
      </div>
      <CurveChartTable table={table} captionId={captionId} caption={label} />
    </div>
  );
});
