import { NumberField } from '../../components/NumberField';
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
  return (
    <div className="panel">
      <div className="grid3">
        <NumberField
          label="Gas / IFP (psi)"
          value={gasShown(stack.gas_pressure_pa)}
          onText={(t, bad) => onChange('gas_pressure_pa', gasFromInput(t, bad))}
        />
        <NumberField
          label="Bleed area (mm²)"
          step={0.01}
          value={bleedShown(stack.bleed_area_m2)}
          onText={(t, bad) => onChange('bleed_area_m2', bleedFromInput(t, bad))}
        />
        <NumberField
          label="Crossover gap (mm)"
          step={0.01}
          value={gapShown(stack.crossover_gap_m)}
          onText={(t, bad) => onChange('crossover_gap_m', gapFromInput(t, bad))}
        />
      </div>
    </div>
  );
}
