import type { DampingCurve } from '../../types';

interface Props {
  grid: readonly number[];
  onCurve: (curve: DampingCurve) => void;
  onCancel: () => void;
}

// The tracer's frame: heading and close. Picking points on a graph image is
// not built yet, so nothing here hands a curve over.
export function GraphTracer({ onCancel }: Props) {
  return (
    <div className="panel" style={{ background: 'var(--panel-2)' }}>
      <div className="spread">
        <h2>Trace from graph image</h2>
        <button type="button" className="btn ghost" onClick={onCancel}>
          close
        </button>
      </div>
    </div>
  );
}
