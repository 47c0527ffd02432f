import { useEffect, useMemo, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { api } from '../../api';
import { CurveChart } from '../../components/CurveChart';
import { PistonSelect } from '../../components/PistonSelect';
import { Message } from '../../components/Message';
import { pistonOrFirst } from '../../records';
import { useAppStore } from '../../store';
import type { DampingCurve, StackSetup } from '../../types';
import { defaultStack, shockFromPiston } from '../../units';
import { StackEntries } from './StackEntries';
import { StackSide } from './StackSide';
import {
  addShim,
  editShim,
  isPredictable,
  lineKeysFor,
  newShim,
  removeShim,
  setStackField,
  unreadableLine,
  withLineAdded,
  withLineRemoved,
  type LineKeys,
  type Side,
} from './stackEdit';

const SIDES: readonly Side[] = ['compression', 'rebound'];

// The line under the chart lies over the room below the chart's legend, so
// that it takes none: the entries below stay where they are, under the
// pointer, while it comes and goes.
const LINE_STYLE = { color: 'var(--danger)', margin: 0, position: 'absolute', left: 14, right: 14, bottom: 8 } as const;

// A scratch pad: the stack belongs to no vehicle, is never stored, and is
// gone when the user leaves the screen.
export function StackBuilderScreen() {
  const pistons = useAppStore((s) => s.pistons);
  const units = useAppStore((s) => s.units);
  const [pistonId, setPistonId] = useState('');
  const [stack, setStack] = useState<StackSetup | null>(() => (pistons[0] ? defaultStack(pistons[0]) : null));
  const [curve, setCurve] = useState<DampingCurve | null>(null);
  const lastKey = useRef(0);
  const nextKey = () => ++lastKey.current;
  // Changed with every stack that adds or drops a line, and only then.
  const [lineKeys, setLineKeys] = useState<LineKeys | null>(() => stack && lineKeysFor(stack, nextKey));
  // A stack started afresh: every line gets a new key.
  const start = (next: StackSetup) => {
    setStack(next);
    setLineKeys(lineKeysFor(next, nextKey));
  };

  const piston = pistonOrFirst(pistons, pistonId);

  // Pistons that arrive after the screen opened get their default stack too.
  useEffect(() => {
    if (piston && !stack) start(defaultStack(piston));
  }, [piston, stack]);

  // Every edit makes a new stack object and sends its own request at once;
  // an answer is drawn only while the piston and stack it was asked for are
  // still the shown ones. The unit setting is no input here: switching it
  // redraws the same curve.
  useEffect(() => {
    // A stack with an entry it cannot read is not asked for: the chart keeps
    // the last curve, as for a failed prediction.
    if (!piston || !stack || !isPredictable(stack)) return;
    let current = true;
    api.predict(shockFromPiston(piston), piston.id, stack).then(
      (answer) => {
        // Drawn within this task: the chart library finishes its drawing in
        // effects, which would otherwise wait for the frame after next.
        if (current) flushSync(() => setCurve(answer));
      },
      (err: unknown) => console.error('predict failed', err),
    );
    return () => {
      current = false;
    };
  }, [piston, stack]);

  // The chart is the costly part of the screen: it is drawn again only for
  // a new curve or unit setting, not for each keystroke in the entries.
  const chart = useMemo(
    () => (
      <CurveChart units={units} label="predicted curve" layers={[{ name: 'predicted', color: 'var(--suggested)', curve }]} />
    ),
    [units, curve],
  );

  if (!piston) return <div className="loading">No pistons.</div>;
  const unreadable = stack ? unreadableLine(stack) : '';

  const choosePiston = (id: string) => {
    // All edits go: the new piston starts from its own default stack. The
    // old curve stays until the new one is answered.
    setPistonId(id);
    const chosen = pistonOrFirst(pistons, id);
    if (chosen) start(defaultStack(chosen));
  };
  // Edits apply to the latest stack, however quickly they follow each other.
  const edit = (change: (s: StackSetup) => StackSetup) => setStack((s) => (s ? change(s) : s));

  return (
    <div>
      <div className="spread">
        <div>
          <h1>Stack Builder</h1>
          <p className="sub">Edit a stack and watch the forward-model curve update live.</p>
        </div>
        <div className="field" style={{ minWidth: 200 }}>
          <PistonSelect pistons={pistons} value={piston.id} onChange={choosePiston} />
        </div>
      </div>
      <div className="panel" style={{ position: 'relative' }}>
        {chart}
        {/* The chart keeps its last curve meanwhile: this says why it does not follow. */}
        <Message kind="alert" style={LINE_STYLE} text={unreadable} />
      </div>
      {stack && lineKeys && (
        <>
          <div className="grid2 stack-sides">
            {SIDES.map((side) => (
              <StackSide
                key={side}
                side={side}
                shims={stack[side].shims}
                lineKeys={lineKeys[side]}
                units={units}
                onAdd={() => {
                  const key = nextKey();
                  edit((s) => addShim(s, side, newShim(piston)));
                  setLineKeys((k) => k && withLineAdded(k, side, key));
                }}
                onChange={(i, patch) => edit((s) => editShim(s, side, i, patch))}
                onRemove={(i) => {
                  edit((s) => removeShim(s, side, i));
                  setLineKeys((k) => k && withLineRemoved(k, side, i));
                }}
              />
            ))}
          </div>
          <StackEntries stack={stack} onChange={(field, value) => edit((s) => setStackField(s, field, value))} />
        </>
      )}
    </div>
  );
}
