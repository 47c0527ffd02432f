import { useRef, useState } from 'react';
import { OnePressButton } from '../../components/OnePressButton';
import { Message } from '../../components/Message';
import { useFocusReturn } from '../../components/useFocusReturn';
import type { DampingCurve } from '../../types';
import { parsePastedRows, simulatedRun } from './dynoImport';
import { GraphTracer } from './GraphTracer';

interface Props {
  ready: boolean;
  busy: boolean;
  grid: readonly number[];
  suggested: DampingCurve | null;
  // What the last measured run failed or was refused with; '' for none.
  runMessage: string;
  // Why the screen refused the curve and sent nothing; '' when it took it.
  onMeasured: (curve: DampingCurve) => string;
}

const PLACEHOLDER = ['1, 120, 180', '3, 260, 420', '10, 700, 1150', '...'].join('\n');

const MESSAGE_STYLE = { color: 'var(--danger)', marginBottom: 0 };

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
// Why pasted rows were refused stays while the text is mended and goes with
// the next import of any kind (shown again if the text still earns it).
// Under the buttons, where the user pressed, the panel also tells what the
// screen's error place tells of a measured run, far above.
export function DynoImportPanel({ ready, busy, grid, suggested, runMessage, onMeasured }: Props) {
  const [text, setText] = useState('');
  const [tracing, setTracing] = useState(false);
  const [message, setMessage] = useState('');
  const usable = ready && !busy;
  // Each button is disabled while the run it sent is out, and "Trace from
  // image…" is away while the tracer is open: the focus comes back to the
  // button pressed once it is usable again.
  const returnFocus = useFocusReturn();
  const importButton = useRef<HTMLButtonElement>(null);
  const traceButton = useRef<HTMLButtonElement>(null);
  const simulateButton = useRef<HTMLButtonElement>(null);
  const closeTracer = () => {
    returnFocus(() => traceButton.current);
    setTracing(false);
  };

  if (tracing) {
    return (
      <GraphTracer
        grid={grid}
        screenMessage={runMessage}
        onCancel={closeTracer}
        onCurve={(curve) => {
          // A refused curve keeps the tracer, its picture and its points.
          const refusal = onMeasured(curve);
          if (!refusal) closeTracer();
          return refusal;
        }}
      />
    );
  }

  const importRows = () => {
    returnFocus(() => importButton.current);
    const { curve, refusal } = parsePastedRows(text, grid);
    setMessage(refusal ?? '');
    if (curve) onMeasured(curve);
  };
  const trace = () => {
    setMessage('');
    setTracing(true);
  };
  const simulate = () => {
    returnFocus(() => simulateButton.current);
    setMessage('');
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
        <OnePressButton ref={importButton} className="btn" disabled={!usable || text.trim() === ''} onClick={importRows}>
          Import &amp; correct
        </OnePressButton>
        <button ref={traceButton} type="button" className="btn ghost" disabled={!usable} onClick={trace}>
          Trace from image…
        </button>
        <OnePressButton ref={simulateButton} className="btn ghost" disabled={!usable} onClick={simulate}>
          Simulate run (demo)
        </OnePressButton>
      </div>
      {/* The screen's error place has said the run's message already. */}
      <Message kind="alert" style={MESSAGE_STYLE} text={message} />
      <Message kind="echo" style={MESSAGE_STYLE} text={message === '' ? runMessage : ''} />
    </div>
  );
}
