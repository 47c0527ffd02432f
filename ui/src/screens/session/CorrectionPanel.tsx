import type { LoopResult } from '../../types';
import { calibrationText, CORRECTION_HEADING, ON_TARGET_TEXT } from './sessionText';

// Not disabled while busy: taking the corrected stack calls nothing.
export function CorrectionPanel({ loop, onApply }: { loop: LoopResult; onApply: () => void }) {
  return (
    <div className="panel">
      <div className="spread">
        <h2>{CORRECTION_HEADING}</h2>
        <span className="hint">{calibrationText(loop)}</span>
      </div>
      {loop.advice.on_target ? (
        <p style={{ color: 'var(--ok)' }}>{ON_TARGET_TEXT}</p>
      ) : (
        loop.advice.findings.map((f, i) => (
          <div key={i} className={`advice ${f.direction}`}>
            {f.recommendation}
          </div>
        ))
      )}
      <button type="button" className="btn" style={{ marginTop: 8 }} onClick={onApply}>
        Apply correction → new suggested stack
      </button>
    </div>
  );
}
