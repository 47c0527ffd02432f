import { useId } from 'react';
import { NumberField } from '../../components/NumberField';
import { OnePressButton } from '../../components/OnePressButton';
import { PistonSelect } from '../../components/PistonSelect';
import { NumberInput } from '../../components/NumberInput';
import type { Piston } from '../../types';
import { formatNumber, numberFromInput } from '../../units';
import {
  addTubeName,
  angleEntryName,
  effectiveMotionRatio,
  formEntryName,
  removeTubeName,
  SHOCK_ENTRY,
  tubeAreaM2,
  tubeAreaMm2,
  tubeEntryName,
  tubeName,
  withTube,
  withTubeAdded,
  withTubeRemoved,
  type MrMode,
  type ShockFormValues,
} from './shockForm';

const same = (n: number) => n;

// A tube's number entries, named on screen by their tooltips; the area is edited in mm².
const TUBE_NUMBERS = [
  { key: 'area_m2', step: 0.5, entry: SHOCK_ENTRY.tubeArea, width: 80, shown: tubeAreaMm2, read: tubeAreaM2 },
  { key: 'open_from_fraction', step: 0.05, entry: SHOCK_ENTRY.openFrom, width: 70, shown: same, read: same },
  { key: 'open_to_fraction', step: 0.05, entry: SHOCK_ENTRY.openTo, width: 70, shown: same, read: same },
] as const;

interface Props {
  title: string;
  form: ShockFormValues;
  setForm: (form: ShockFormValues) => void;
  pistons: readonly Piston[];
}

// One axle's form, a group named by its title; every entry's name starts
// with the title, since the other axle's form has the same labels.
export function ShockForm({ title, form, setForm, pistons }: Props) {
  const headingId = useId();
  const shocksId = useId();
  const mrId = useId();
  const set = (change: Partial<ShockFormValues>) => setForm({ ...form, ...change });
  const named = (entry: string) => formEntryName(title, entry);

  return (
    <div role="group" aria-labelledby={headingId} style={{ marginBottom: 14 }}>
      <h2 id={headingId}>{title}</h2>
      <div className="grid2">
        <div className="field">
          <PistonSelect
            pistons={pistons}
            value={form.pistonId}
            name={named('Piston')}
            onChange={(id) => set({ pistonId: id })}
          />
        </div>
        <NumberField
          label={SHOCK_ENTRY.spring}
          name={named(SHOCK_ENTRY.spring)}
          value={form.springLbfIn}
          onText={(t, bad) => set({ springLbfIn: numberFromInput(t, bad) })}
        />
        <NumberField
          label={SHOCK_ENTRY.stroke}
          name={named(SHOCK_ENTRY.stroke)}
          value={form.strokeIn}
          onText={(t, bad) => set({ strokeIn: numberFromInput(t, bad) })}
        />
        <div className="field">
          <label htmlFor={shocksId}>{SHOCK_ENTRY.shocksPerCorner}</label>
          <select
            id={shocksId}
            aria-label={named(SHOCK_ENTRY.shocksPerCorner)}
            value={String(form.shocksPerCorner)}
            onChange={(e) => set({ shocksPerCorner: Number(e.target.value) })}
          >
            <option value="1">1</option>
            <option value="2">2</option>
          </select>
        </div>
      </div>
      <div className="field inline">
        <label htmlFor={mrId}>{SHOCK_ENTRY.motionRatio}</label>
        <div className="row">
          <select
            id={mrId}
            aria-label={named(SHOCK_ENTRY.mrMode)}
            style={{ width: 110 }}
            value={form.mrMode}
            onChange={(e) => set({ mrMode: e.target.value as MrMode })}
          >
            <option value="direct">direct</option>
            <option value="angle">from angle</option>
          </select>
          {form.mrMode === 'direct' ? (
            <NumberInput
              step={0.05}
              aria-label={named(SHOCK_ENTRY.motionRatio)}
              style={{ width: 90 }}
              value={form.motionRatio}
              onText={(t, bad) => set({ motionRatio: numberFromInput(t, bad) })}
            />
          ) : (
            <>
              <NumberInput
                step={0.05}
                title={SHOCK_ENTRY.geomBase}
                aria-label={named(angleEntryName(SHOCK_ENTRY.geomBase))}
                style={{ width: 80 }}
                value={form.geomBase}
                onText={(t, bad) => set({ geomBase: numberFromInput(t, bad) })}
              />
              <NumberInput
                step={1}
                title={SHOCK_ENTRY.mountAngle}
                aria-label={named(angleEntryName(SHOCK_ENTRY.mountAngle))}
                style={{ width: 70 }}
                value={form.mountAngleDeg}
                onText={(t, bad) => set({ mountAngleDeg: numberFromInput(t, bad) })}
              />
              <span className="hint">→ MR {formatNumber(effectiveMotionRatio(form), 2)}</span>
            </>
          )}
        </div>
      </div>
      <div className="spread">
        <span className="hint">Bypass tubes ({form.bypass.length})</span>
        <button
          type="button"
          className="btn ghost"
          aria-label={addTubeName(title)}
          onClick={() => setForm(withTubeAdded(form))}
        >
          + tube
        </button>
      </div>
      {form.bypass.map((tube, i) => {
        const tubeEntry = (entry: string) => named(tubeEntryName(i, entry));
        return (
          <div className="row" role="group" aria-label={tubeName(i)} key={i} style={{ marginTop: 6 }}>
            <select
              aria-label={tubeEntry(SHOCK_ENTRY.tubeSide)}
              style={{ width: 90 }}
              value={tube.on_compression ? 'c' : 'r'}
              onChange={(e) => setForm(withTube(form, i, { on_compression: e.target.value === 'c' }))}
            >
              <option value="c">comp</option>
              <option value="r">reb</option>
            </select>
            {TUBE_NUMBERS.map(({ key, step, entry, width, shown, read }) => (
              <NumberInput
                key={key}
                step={step}
                title={entry}
                aria-label={tubeEntry(entry)}
                style={{ width }}
                value={shown(tube[key])}
                onText={(t, bad) => setForm(withTube(form, i, { [key]: read(numberFromInput(t, bad)) }))}
              />
            ))}
            <OnePressButton
              className="btn ghost"
              aria-label={removeTubeName(title, i)}
              onClick={() => setForm(withTubeRemoved(form, i))}
            >
              ✕
            </OnePressButton>
          </div>
        );
      })}
    </div>
  );
}
