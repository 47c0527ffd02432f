import type { Units } from '../../units';
import { Metric } from './Metric';
import { type ConvergenceEntry, convergenceFigures } from './sessionText';

export function ConvergencePanel({ entries, units }: { entries: readonly ConvergenceEntry[]; units: Units }) {
  return (
    <div className="panel">
      <h2>Convergence</h2>
      <div className="row">
        {convergenceFigures(entries, units).map((f) => (
          <Metric key={f.label} {...f} />
        ))}
      </div>
      <p className="hint">Lower is closer to target. Each run calibrates the piston and re-aims the stack.</p>
    </div>
  );
}
