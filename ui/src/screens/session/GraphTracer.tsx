import { useEffect, useId, useRef, useState, type ChangeEvent, type MouseEvent } from 'react';
import { FileChooser } from '../../components/FileChooser';
import { NumberInput } from '../../components/NumberInput';
import { OnePressButton } from '../../components/OnePressButton';
import { Message } from '../../components/Message';
import { focusLost } from '../../components/useFocusReturn';
import { useAppStore } from '../../store';
import type { DampingCurve } from '../../types';
import { numberFromInput } from '../../units';
import { drawTrace } from './tracerDrawing';
import {
  buildTracedCurve,
  CANVAS_HEIGHT,
  CANVAS_WIDTH,
  canvasPosition,
  clickAt,
  clickRefusal,
  forceUnit,
  INITIAL_TRACE,
  isTraceablePicture,
  modeHint,
  speedUnit,
  TRACER_MESSAGES,
  undoLast,
  type RefName,
  type TraceState,
  type TracerMode,
} from './tracerModel';

interface Props {
  grid: readonly number[];
  // What the screen's error place holds of a measured run; '' for none.
  screenMessage: string;
  // Why the curve was refused, shown here as well; '' when it was taken.
  onCurve: (curve: DampingCurve) => string;
  onCancel: () => void;
}

const canvasStyle = {
  display: 'block',
  width: '100%',
  height: 'auto',
  border: '1px solid var(--border)',
  borderRadius: 6,
  cursor: 'crosshair',
} as const;

const MESSAGE_STYLE = { color: 'var(--danger)' };

const REFS: readonly [RefName, string, 'speed' | 'force'][] = [
  ['x1', 'X ref 1', 'speed'],
  ['x2', 'X ref 2', 'speed'],
  ['y1', 'Y ref 1', 'force'],
  ['y2', 'Y ref 2', 'force'],
];

// A picture of a dyno plot, two known points per axis, clicks along both
// curves: a measured curve on the target's grid. Everything here goes when
// the tracer closes.
export function GraphTracer({ grid, screenMessage, onCurve, onCancel }: Props) {
  const units = useAppStore((s) => s.units);
  const [picture, setPicture] = useState<HTMLImageElement | null>(null);
  const [trace, setTrace] = useState<TraceState>(INITIAL_TRACE);
  const [refValue, setRefValue] = useState(0);
  const [message, setMessage] = useState('');
  const canvas = useRef<HTMLCanvasElement>(null);
  // Only the latest choice may become the picture; its address lives as long as the tracer.
  const choice = useRef(0);
  const address = useRef<string | null>(null);
  const valueId = useId();
  // Why the screen refused the last build: told here while the screen still
  // holds it (it goes there once the gas entry reads) and until the next click here.
  const [refused, setRefused] = useState('');
  // The button that opened the tracer is gone with the panel it was on, and
  // the chooser goes once the picture has loaded: the focus moves on to the
  // tracer's first control each time, unless the user has put it elsewhere.
  const chooser = useRef<HTMLSpanElement>(null);
  useEffect(() => {
    const first = picture ? document.getElementById(valueId) : chooser.current;
    if (first && focusLost(document)) first.focus({ preventScroll: true });
  }, [picture, valueId]);

  useEffect(
    () => () => {
      choice.current += 1;
      if (address.current) URL.revokeObjectURL(address.current);
    },
    [],
  );

  useEffect(() => {
    const ctx = picture && canvas.current?.getContext('2d');
    if (ctx) drawTrace(ctx, picture, trace);
  }, [picture, trace]);

  const choose = (e: ChangeEvent<HTMLInputElement>) => {
    const file = e.target.files?.[0];
    e.target.value = ''; // so that choosing the same file again is seen
    if (!file) return;
    const tag = ++choice.current;
    if (!isTraceablePicture(file)) {
      setMessage(TRACER_MESSAGES.notRaster);
      return;
    }
    const url = URL.createObjectURL(file);
    const img = new Image();
    img.onload = () => {
      if (tag !== choice.current) return URL.revokeObjectURL(url);
      address.current = url;
      setMessage('');
      setPicture(img);
    };
    // Not a picture: the chooser stays, without a message.
    img.onerror = () => URL.revokeObjectURL(url);
    img.src = url;
  };

  const click = (e: MouseEvent<HTMLCanvasElement>) => {
    if (!picture) return;
    const refusal = clickRefusal(trace, refValue);
    if (refusal) return setMessage(refusal);
    const at = canvasPosition(e.clientX, e.clientY, e.currentTarget.getBoundingClientRect());
    setTrace((t) => clickAt(t, at, refValue));
  };

  const build = () => {
    const built = buildTracedCurve(trace, grid, units);
    if ('message' in built) return setMessage(built.message);
    setRefused(onCurve(built.curve));
  };

  const modeButton = (mode: TracerMode, text: string) => (
    <button
      key={mode}
      type="button"
      className={trace.mode === mode ? 'btn' : 'btn ghost'}
      aria-pressed={trace.mode === mode}
      onClick={() => setTrace((t) => ({ ...t, mode }))}
    >
      {text}
    </button>
  );
  const unitOf = (axis: 'speed' | 'force') => (axis === 'speed' ? speedUnit(units) : forceUnit(units));

  // The screen's error place has said the refusal of a build already.
  const refusal = (
    <>
      <Message kind="alert" style={MESSAGE_STYLE} text={message} />
      <Message kind="echo" style={MESSAGE_STYLE} text={message === '' && refused === screenMessage ? refused : ''} />
    </>
  );

  // A refusal says what to do next; the next click in the tracer takes it away
  // (a build that is refused again puts it back).
  return (
    <div
      className="panel"
      style={{ background: 'var(--panel-2)' }}
      onClickCapture={() => {
        setMessage('');
        setRefused('');
      }}
    >
      <div className="spread">
        <h2>Trace from graph image</h2>
        <button type="button" className="btn ghost" onClick={onCancel}>
          close
        </button>
      </div>
      {!picture ? (
        <>
          <FileChooser ref={chooser} accept="image/*" onChange={choose}>
            Choose image…
          </FileChooser>
          {refusal}
        </>
      ) : (
        <>
          <div className="row" style={{ marginBottom: 6, alignItems: 'flex-end' }}>
            <div className="field" style={{ width: 140, margin: 0 }}>
              <label htmlFor={valueId}>Value for next ref</label>
              <NumberInput
                id={valueId}
                value={refValue}
                onText={(t, bad) => setRefValue(numberFromInput(t, bad))}
              />
            </div>
            {REFS.map(([ref, text, axis]) =>
              modeButton(ref, `${trace.refs[ref] ? '✓ ' : ''}${text} (${unitOf(axis)})`),
            )}
          </div>
          <div className="row" style={{ marginBottom: 6 }}>
            {modeButton('comp', `Trace compression (${trace.comp.length})`)}
            {modeButton('reb', `Trace rebound (${trace.reb.length})`)}
            <button type="button" className="btn ghost" onClick={() => setTrace((t) => undoLast(t, 'comp'))}>
              undo comp
            </button>
            <button type="button" className="btn ghost" onClick={() => setTrace((t) => undoLast(t, 'reb'))}>
              undo reb
            </button>
          </div>
          <p className="hint">{modeHint(trace.mode, units)}</p>
          <canvas ref={canvas} width={CANVAS_WIDTH} height={CANVAS_HEIGHT} style={canvasStyle} onClick={click} />
          {refusal}
          <OnePressButton className="btn" style={{ marginTop: 8 }} onClick={build}>
            Build curve → import &amp; correct
          </OnePressButton>
        </>
      )}
    </div>
  );
}
