import { useId } from 'react';
import type { StackSetup } from '../../types';
import {
  bleedFromInput,
  bleedShown,
  gapFromInput,
  gapShown,
  gasFromInput,
  gasShown,
  type StackField,
} from './stackEdit';

interface Props {
  stack: StackSetup;
  onChange: (field: StackField, value: number) => void;
}

// Gas, bleed and gap of the stack, in psi, mm² and mm whatever the unit setting.
export function StackEntries({ stack, onChange }: Props) {
  const id = useId();
  return (
    <div className="panel">
      <div className="grid3">
        <div className="field">
          <label htmlFor={`${id}-gas`}>Gas / IFP (psi)</label>
          <input
            id={`${id}-gas`}
            type="number"
            value={gasShown(stack.gas_pressure_pa)}
            onChange={(e) => onChange('gas_pressure_pa', gasFromInput(e.target.value))}
          />
        </div>
        <div className="field">
          <label htmlFor={`${id}-bleed`}>Bleed area (mm²)</label>
          <input
            id={`${id}-bleed`}
            type="number"
            step={0.01}
            value={bleedShown(stack.bleed_area_m2)}
            onChange={(e) => onChange('bleed_area_m2', bleedFromInput(e.target.value))}
          />
        </div>
        <div className="field">
          <label htmlFor={`${id}-gap`}>Crossover gap (mm)</label>
          <input
            id={`${id}-gap`}
            type="number"
            step={0.01}
            value={gapShown(stack.crossover_gap_m)}
            onChange={(e) => onChange('crossover_gap_m', gapFromInput(e.target.value))}
          />
        </div>
      </div>
    </div>
  );
}
