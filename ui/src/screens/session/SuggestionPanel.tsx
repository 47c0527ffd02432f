import type { Ref } from 'react';
import type { SuggestedStack } from '../../types';
import type { Units } from '../../units';
import { Metric } from './Metric';
import { fitRmsText, stackFigures, SUGGESTION_HEADING, worstFitText } from './sessionText';
import { StackSideList } from './StackSideList';

interface Props {
  suggestion: SuggestedStack;
  units: Units;
  // The heading takes the focus when a correction becomes the proposal.
  headingRef?: Ref<HTMLHeadingElement>;
}

export function SuggestionPanel({ suggestion, units, headingRef }: Props) {
  const worst = worstFitText(suggestion.worst_regions, units);
  return (
    <div className="panel">
      <div className="spread">
        <h2 ref={headingRef} tabIndex={-1}>
          {SUGGESTION_HEADING}
        </h2>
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
