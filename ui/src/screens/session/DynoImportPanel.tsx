import { useState } from 'react';
import type { DampingCurve } from '../../types';
import { parsePastedRows, simulatedRun } from './dynoImport';
import { GraphTracer } from './GraphTracer';

interface Props {
  ready: boolean;
  busy: boolean;
  grid: readonly number[];
  suggested: DampingCurve | null;
  onMeasured: (curve: DampingCurve) => void;
}

const PLACEHOLDER = ['1, 120, 180', '3, 260, 420', '10, 700, 1150', '...'].join('\n');

const textAreaStyle = {
  width: '100%',
  minHeight: 96,
  background: 'var(--panel-2)',
  color: 'var(--text)',
  border: '1px solid var(--border)',
  borderRadius: 5,
  padding: 8,
  fontFamily: 'ui-monospace, SFMono-Regular, Menlo, monospace',
  fontSize: 12,
} as const;

// The pasted text stays through imports, the tracer and changes of corner.
export function DynoImportPanel({ ready, busy, grid, suggested, onMeasured }: Props) {
  const [text, setText] = useState('');
  const [tracing, setTracing] = useState(false);
  const usable = ready && !busy;

  if (tracing) {
    return (
      <GraphTracer
        grid={grid}
        onCancel={() => setTracing(false)}
        onCurve={(curve) => {
          setTracing(false);
          onMeasured(curve);
        }}
      />
    );
  }

  const importRows = () => {
    const curve = parsePastedRows(text, grid);
    if (curve) onMeasured(curve);
  };
  const simulate = () => {
    if (suggested) onMeasured(simulatedRun(suggested));
  };

  return (
    <div className="panel">
      <h2>Dyno import</h2>
      <p className="hint">
        Laba7 CSV parser is pending a real export sample. Interim: paste rows
        <span className="mono"> velocity_ips, comp_lbf, reb_lbf</span> (one per line), or simulate a run.
      </p>
      <textarea
        aria-label="Dyno rows"
        style={textAreaStyle}
        placeholder={PLACEHOLDER}
        value={text}
        onChange={(e) => setText(e.target.value)}
      />
      <div className="row" style={{ marginTop: 8 }}>
        <button type="button" className="btn" disabled={!usable || text.trim() === ''} onClick={importRows}>
          Import &amp; correct
        </button>
        <button type="button" className="btn ghost" disabled={!usable} onClick={() => setTracing(true)}>
          Trace from image…
        </button>
        <button type="button" className="btn ghost" disabled={!usable} onClick={simulate}>
          Simulate run (demo)
        </button>
      </div>
    </div>
  );
}
