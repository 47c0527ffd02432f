import type { ChartTable } from './curveChartModel';

interface Props {
  table: ChartTable;
  // Names the table, and the chart it stands for.
  captionId: string;
  caption: string;
}

// The drawn curves' values, read by a screen reader in the drawing's place.
export function CurveChartTable({ table, captionId, caption }: Props) {
  return (
    <table className="visually-hidden">
      <caption id={captionId}>{caption}</caption>
      <thead>
        <tr>
          {table.head.map((h) => (
            <th key={h} scope="col">
              {h}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {table.rows.map(([speed, ...forces], i) => (
          <tr key={i}>
            <th scope="row">{speed}</th>
            {forces.map((f, j) => (
              <td key={j}>{f}</td>
            ))}
          </tr>
        ))}
      </tbody>
    </table>
  );
}
