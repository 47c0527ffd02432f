import { useLayoutEffect, useRef } from 'react';
import { ErrorPanel } from '../../components/ErrorPanel';
import { NumberField } from '../../components/NumberField';
import { TextField } from '../../components/TextField';
import type { Piston, Vehicle } from '../../types';
import { AddedLoadEditor } from './AddedLoadEditor';
import { ShockForm } from './ShockForm';
import { AXLE_TITLE, type ShockFormValues } from './shockForm';
import { UnsprungEstimator } from './UnsprungEstimator';
import { UseCaseEditor } from './UseCaseEditor';
import { DIMENSIONS, editorHeading, MAKE, MASSES, MODEL, sprungHint, withUnsprung, YEAR } from './vehicleForm';

interface Props {
  vehicle: Vehicle;
  front: ShockFormValues;
  rear: ShockFormValues;
  pistons: readonly Piston[];
  canSave: boolean;
  // Why the last Save failed; empty when it did not.
  saveError: string;
  onVehicle: (v: Vehicle) => void;
  onFront: (f: ShockFormValues) => void;
  onRear: (f: ShockFormValues) => void;
  onSave: () => void;
  onCancel: () => void;
  // Changed by each New and Edit: the editor then shows its top, whatever
  // vehicle it showed before and how far it was scrolled.
  opened: number;
}

export function VehicleEditor(p: Props) {
  const v = p.vehicle;
  const panel = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    if (panel.current) panel.current.scrollTop = 0;
  }, [p.opened]);
  return (
    <div ref={panel} className="panel vehicle-editor">
      <h2>{editorHeading(v)}</h2>
      <div className="grid3">
        <TextField label={MAKE.label} value={MAKE.show(v)} onText={(t) => p.onVehicle(MAKE.read(v, t))} />
        <TextField label={MODEL.label} value={MODEL.show(v)} onText={(t) => p.onVehicle(MODEL.read(v, t))} />
        <NumberField label={YEAR.label} value={YEAR.show(v)} onText={(t, bad) => p.onVehicle(YEAR.read(v, t, bad))} />
      </div>
      <div className="grid3">
        {DIMENSIONS.map((e) => (
          <NumberField key={e.label} label={e.label} value={e.show(v)} onText={(t, bad) => p.onVehicle(e.read(v, t, bad))} />
        ))}
      </div>
      <h2>Corner mass (kg)</h2>
      <div className="grid2">
        {MASSES.map((e) => (
          <NumberField key={e.label} label={e.label} value={e.show(v)} onText={(t, bad) => p.onVehicle(e.read(v, t, bad))} />
        ))}
      </div>
      <UnsprungEstimator onApply={(kg, axle) => p.onVehicle(withUnsprung(v, axle, kg))} />
      <div className="field hint">{sprungHint(v)}</div>
      <AddedLoadEditor items={v.added_load} onChange={(added_load) => p.onVehicle({ ...v, added_load })} />
      <UseCaseEditor vehicle={v} onChange={p.onVehicle} />
      <ShockForm title={AXLE_TITLE.front} form={p.front} setForm={p.onFront} pistons={p.pistons} />
      <ShockForm title={AXLE_TITLE.rear} form={p.rear} setForm={p.onRear} pistons={p.pistons} />
      <ErrorPanel text={p.saveError} />
      <div className="row">
        <button type="button" className="btn" disabled={!p.canSave} onClick={p.onSave}>
          Save vehicle
        </button>
        <button type="button" className="btn ghost" onClick={p.onCancel}>
          Cancel
        </button>
        {p.pistons.length === 0 && <span className="hint">No piston stored: a shock setup needs one.</span>}
      </div>
    </div>
  );
}
