import { useState } from 'react';
import { NumberField } from '../../components/NumberField';
import { formatNumber, numberFromInput, unsprungTotal } from '../../units';
import { DEFAULT_PARTS, ESTIMATOR_PARTS, type Axle } from './vehicleForm';

interface Props {
  onApply: (kg: number, axle: Axle) => void;
}

// Open/closed and the part masses live here, so closing keeps the values and
// they go only when the editor (and with it this component) closes.
export function UnsprungEstimator({ onApply }: Props) {
  const [open, setOpen] = useState(false);
  const [parts, setParts] = useState(DEFAULT_PARTS);
  const estimate = unsprungTotal(parts);

  if (!open) {
    return (
      <div className="field">
        <button type="button" className="btn ghost" onClick={() => setOpen(true)}>
          Guided unsprung estimator…
        </button>
      </div>
    );
  }
  return (
    <div className="panel" style={{ background: 'var(--panel-2)' }}>
      <div className="spread">
        <h2>Unsprung estimator (kg)</h2>
        <button type="button" className="btn ghost" onClick={() => setOpen(false)}>
          close
        </button>
      </div>
      <div className="grid3">
        {ESTIMATOR_PARTS.map(({ key, label }) => (
          <NumberField
            key={key}
            label={label}
            value={parts[key]}
            onText={(t, bad) => setParts({ ...parts, [key]: numberFromInput(t, bad) })}
          />
        ))}
      </div>
      <div className="row">
        <div className="metric">
          <span className="v">{formatNumber(estimate, 1)}</span>
          <span className="k">est. unsprung/corner</span>
        </div>
        <button type="button" className="btn ghost" onClick={() => onApply(estimate, 'front')}>
          → front
        </button>
        <button type="button" className="btn ghost" onClick={() => onApply(estimate, 'rear')}>
          → rear
        </button>
      </div>
    </div>
  );
}
