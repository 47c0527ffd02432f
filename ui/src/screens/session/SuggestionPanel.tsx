import type { SuggestedStack } from '../../types';
import type { Units } from '../../units';
import { Metric } from './Metric';
import { fitRmsText, stackFigures, worstFitText } from './sessionText';
import { StackSideList } from './StackSideList';

export function SuggestionPanel({ suggestion, units }: { suggestion: SuggestedStack; units: Units }) {
  const worst = worstFitText(suggestion.worst_regions, units);
  return (
    <div className="panel">
      <div className="spread">
        <h2>Suggested stack (buildable)</h2>
        <span className="hint">{fitRmsText(suggestion.rms_n, units)}</span>
      </div>
      <StackSideList title="Compression" stack={suggestion.stack} side="compression" units={units} />
      <StackSideList title="Rebound" stack={suggestion.stack} side="rebound" units={units} />
      <div className="row" style={{ marginTop: 8 }}>
        {stackFigures(suggestion.stack).map((f) => (
          <Metric key={f.label} {...f} />
        ))}
      </div>
      {worst !== null && (
        <p className="hint" style={{ marginTop: 6, marginBottom: 0 }}>
          {worst}
        </p>
      )}
    </div>
  );
}
