import {
  CartesianGrid,
  Legend,
  Line,
  LineChart,
  ReferenceLine,
  ResponsiveContainer,
  Tooltip,
  XAxis,
  YAxis,
} from 'recharts';
import type { Units } from '../units';
import {
  AXIS_TEXT_COLOR,
  axisDomains,
  axisTitles,
  chartRows,
  compKey,
  type CurveLayer,
  drawnLayers,
  EMPTY_TEXT,
  GRID_COLOR,
  niceTicks,
  rebKey,
  seriesOrder,
  tickText,
  tooltipHeading,
  tooltipValue,
  ZERO_LINE_COLOR,
  zoneLines,
} from './curveChartModel';

export type { CurveLayer } from './curveChartModel';

interface Props {
  layers: readonly CurveLayer[];
  units: Units;
  height?: number;
}

const tick = { fill: AXIS_TEXT_COLOR, fontSize: 11 };

// Compression up, rebound down, one pair of lines per layer. Drawn without
// animation: the Stack Builder redraws on every edit.
export function CurveChart({ layers, units, height = 380 }: Props) {
  const drawn = drawnLayers(layers);
  if (drawn.length === 0) return <div className="plot-empty">{EMPTY_TEXT}</div>;

  const rows = chartRows(drawn, units);
  const domains = axisDomains(rows);
  const titles = axisTitles(units);
  const zones = zoneLines(drawn[0].curve.zones, units, domains.x[1]);
  // Legend and tooltip list the series in drawing order, not alphabetically.
  const order = seriesOrder(drawn);

  return (
    <ResponsiveContainer width="100%" height={height}>
      <LineChart data={rows} margin={{ top: 8, right: 16, bottom: 18, left: 8 }}>
        <CartesianGrid stroke={GRID_COLOR} />
        <XAxis
          type="number"
          dataKey="v"
          domain={domains.x}
          ticks={niceTicks(domains.x)}
          tick={tick}
          tickFormatter={tickText}
          label={{ value: titles.x, position: 'insideBottom', offset: -8, fill: AXIS_TEXT_COLOR, fontSize: 11 }}
        />
        <YAxis
          type="number"
          domain={domains.y}
          ticks={niceTicks(domains.y)}
          tick={tick}
          tickFormatter={tickText}
          label={{ value: titles.y, angle: -90, position: 'insideLeft', fill: AXIS_TEXT_COLOR, fontSize: 11 }}
        />
        <Tooltip
          contentStyle={{ background: '#16181d', border: '1px solid #2a2e36', fontSize: 12 }}
          labelFormatter={(v) => tooltipHeading(v, units)}
          formatter={(value) => tooltipValue(value, units)}
          itemSorter={(item) => order.indexOf(String(item.dataKey))}
        />
        <Legend wrapperStyle={{ fontSize: 11 }} itemSorter={null} />
        <ReferenceLine y={0} stroke={ZERO_LINE_COLOR} />
        {zones.map((z) => (
          <ReferenceLine
            key={z.label}
            x={z.x}
            stroke={z.stroke}
            strokeDasharray="2 4"
            label={{ value: z.label, position: z.position, fill: z.labelColor, fontSize: 10 }}
          />
        ))}
        {drawn.flatMap((layer) => {
          const line = {
            type: 'monotone' as const,
            stroke: layer.color,
            strokeWidth: 2,
            strokeDasharray: layer.dashed ? '5 4' : undefined,
            dot: false,
            isAnimationActive: false,
          };
          return [
            <Line key={`${layer.name}-comp`} {...line} dataKey={compKey(layer.name)} name={compKey(layer.name)} />,
            <Line
              key={`${layer.name}-reb`}
              {...line}
              dataKey={rebKey(layer.name)}
              name={rebKey(layer.name)}
              legendType="none"
            />,
          ];
        })}
      </LineChart>
    </ResponsiveContainer>
  );
}
