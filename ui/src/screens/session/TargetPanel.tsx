import type { CornerTarget } from '../../types';
import type { Units } from '../../units';
import { Metric } from './Metric';
import { springFitLine, targetFigures } from './sessionText';

export function TargetPanel({ target, units }: { target: CornerTarget; units: Units }) {
  const fit = springFitLine(target.spring_fit);
  return (
    <div className="panel">
      <h2>Target — corner</h2>
      <div className="row" style={{ gap: 24 }}>
        {targetFigures(target, units).map((f) => (
          <Metric key={f.label} {...f} />
        ))}
      </div>
      <p className={fit.className} style={{ marginTop: 8, marginBottom: 0, fontSize: 12 }}>
        {fit.text}
      </p>
    </div>
  );
}
