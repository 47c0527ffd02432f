import type { Figure } from './sessionText';

// One figure with its caption under it.
export function Metric({ value, label }: Figure) {
  return (
    <div className="metric">
      <div className="v">{value}</div>
      <div className="k">{label}</div>
    </div>
  );
}
