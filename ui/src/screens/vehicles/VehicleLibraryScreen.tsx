import { useMemo, useRef, useState } from 'react';
import { api } from '../../api';
import { useFocusReturn } from '../../components/useFocusReturn';
import { afterEdit, type Refusal } from '../../refusal';
import { useAppStore } from '../../store';
import type { Piston, Vehicle } from '../../types';
import { newVehicle } from '../../units';
import {
  defaultPistonId,
  entryReads,
  loadForms,
  planSave,
  runClone,
  runDelete,
  runSave,
  saveRefusalOf,
  type LibraryCommands,
  type SavePlan,
} from './libraryActions';
import { shockToForm, type ShockFormValues } from './shockForm';
import { VehicleEditor } from './VehicleEditor';
import { VehicleList, type RowFailure } from './VehicleList';
import type { RowActions } from './VehicleRow';
import { axleSplitOf, deepCopy } from './vehicleForm';

interface Editor {
  working: Vehicle | null;
  front: ShockFormValues | null;
  rear: ShockFormValues | null;
  // The id of the vehicle the forms were made for: an Edit shows the new
  // working copy with the previous forms until its answers come.
  formsFor: string | null;
}

const CLOSED: Editor = { working: null, front: null, rear: null, formsFor: null };

// What Save would store, once the forms of the vehicle shown have come.
function planOf({ working, front, rear, formsFor }: Editor, pistons: readonly Piston[]): SavePlan | null {
  return working && front && rear && formsFor === working.id ? planSave(working, front, rear, pistons) : null;
}

const logFailure = (what: string, err: unknown) => console.error(`${what} failed`, err);
// A command rejects with its message text.
const messageOf = (err: unknown): string => String(err);

export function VehicleLibraryScreen() {
  const vehicles = useAppStore((s) => s.vehicles);
  const pistons = useAppStore((s) => s.pistons);
  const refreshVehicles = useAppStore((s) => s.refreshVehicles);
  const selectVehicle = useAppStore((s) => s.selectVehicle);
  const cmd: LibraryCommands = { ...api, refreshVehicles, selectVehicle };

  const [editor, setEditor] = useState<Editor>(CLOSED);
  // What the last Save, and the last Clone or Delete (beside its row),
  // failed with: each is cleared when the next one starts. A Save refused
  // for an entry is also cleared by the edit that makes that entry readable.
  const [saveError, setSaveError] = useState<Refusal | null>(null);
  const [rowFailure, setRowFailure] = useState<RowFailure | null>(null);
  // Counts New and Edit, each of which shows the editor from its top.
  const [opened, setOpened] = useState(0);
  const latest = useRef(editor);
  latest.current = editor;
  // Counts New, Edit, Cancel and closes: an answer that arrives after a later
  // one of these must not touch the editor that replaced its own.
  const generation = useRef(0);
  const begin = () => {
    setSaveError(null);
    return ++generation.current;
  };
  const current = (g: number) => g === generation.current;

  // The editor's buttons go with it when it closes: the focus goes back to
  // the control that opened it ("+ New vehicle" or the row's "edit"), or to
  // "+ New vehicle" when that row is no longer drawn.
  const returnFocus = useFocusReturn();
  const newButton = useRef<HTMLButtonElement>(null);
  const opener = useRef<HTMLElement | null>(null);
  const noteOpener = () => {
    const el = document.activeElement;
    opener.current = el instanceof HTMLElement && el !== document.body ? el : null;
  };

  const onNew = () => {
    noteOpener();
    begin();
    setOpened((n) => n + 1);
    const working = newVehicle();
    const form = shockToForm(null, defaultPistonId(pistons));
    setEditor({ working, front: form, rear: form, formsFor: working.id });
  };

  const onEdit = (v: Vehicle) => {
    noteOpener();
    const g = begin();
    setOpened((n) => n + 1);
    const before = latest.current;
    const working = deepCopy(v);
    setEditor((e) => ({ ...e, working }));
    loadForms(cmd, v.id, defaultPistonId(pistons)).then(
      ({ front, rear }) => {
        if (current(g)) setEditor((e) => ({ ...e, front, rear, formsFor: working.id }));
      },
      (err) => {
        // Back to the editor as it was, not the new vehicle over the old forms.
        if (current(g)) setEditor(before);
        logFailure('edit', err);
      },
    );
  };

  const close = () => {
    begin();
    setEditor(CLOSED);
    returnFocus(() => (opener.current?.isConnected ? opener.current : newButton.current));
  };

  const { working, front, rear } = editor;
  const plan = planOf(editor, pistons);

  const edited = (change: Partial<Editor>) => {
    setEditor((e) => ({ ...e, ...change }));
    const next = planOf({ ...latest.current, ...change }, pistons);
    setSaveError((m) => afterEdit(m, (entry) => next !== null && entryReads(next, entry)));
  };

  const onSave = () => {
    if (!plan) return;
    // Refused before any command: the editor keeps the input, the message says why.
    const refusal = saveRefusalOf(plan);
    setSaveError(refusal);
    if (refusal) return;
    const g = generation.current;
    runSave(cmd, plan).then(
      () => {
        if (current(g)) close();
      },
      (err) => {
        logFailure('save', err);
        if (current(g)) setSaveError({ text: messageOf(err), entry: null });
      },
    );
  };

  const rowFailed = (what: string, v: Vehicle) => (err: unknown) => {
    logFailure(what, err);
    setRowFailure({ id: v.id, text: messageOf(err) });
  };

  const onClone = (v: Vehicle) => {
    setRowFailure(null);
    runClone(cmd, v, Date.now()).catch(rowFailed('clone', v));
  };

  const onDelete = (v: Vehicle) => {
    setRowFailure(null);
    runDelete(cmd, v.id).then(() => {
      if (latest.current.working?.id === v.id) close();
    }, rowFailed('delete', v));
  };

  // The list's rows call the handlers of the latest render through the same
  // functions, so that the list is not drawn again for each edit.
  const handlers = useRef({ onEdit, onClone, onDelete });
  handlers.current = { onEdit, onClone, onDelete };
  const rowActions = useMemo<RowActions>(
    () => ({
      edit: (v) => handlers.current.onEdit(v),
      clone: (v) => handlers.current.onClone(v),
      del: (v) => handlers.current.onDelete(v),
    }),
    [],
  );

  return (
    <div>
      <div className="spread">
        <div>
          <h1>Vehicle Library</h1>
          <div className="sub">Full spec entry — mass, use case, per-axle shocks. L/R split evenly.</div>
        </div>
        <button ref={newButton} type="button" className="btn" onClick={onNew}>
          + New vehicle
        </button>
      </div>
      {/* Each panel keeps its own height: the list does not stretch to the
          editor's, and the editor stays in view beside the list as it scrolls. */}
      <div className="grid2 library">
        <VehicleList vehicles={vehicles} failure={rowFailure} actions={rowActions} />
        {working && axleSplitOf(working) && front && rear && (
          <VehicleEditor
            vehicle={working}
            front={front}
            rear={rear}
            pistons={pistons}
            canSave={plan !== null}
            saveError={saveError?.text ?? ''}
            onVehicle={(w) => edited({ working: w })}
            onFront={(f) => edited({ front: f })}
            onRear={(r) => edited({ rear: r })}
            onSave={onSave}
            onCancel={close}
            opened={opened}
          />
        )}
      </div>
    </div>
  );
}
