import { NumberField } from '../../components/NumberField';
import type { StackSetup } from '../../types';
import { STACK_ENTRIES, type StackField } from './stackEdit';

interface Props {
  stack: StackSetup;
  onChange: (field: StackField, value: number) => void;
}

// Gas, bleed and gap of the stack, in psi, mm² and mm whatever the unit setting.
export function StackEntries({ stack, onChange }: Props) {
  return (
    <div className="panel">
      <div className="grid3">
        {STACK_ENTRIES.map((e) => (
          <NumberField
            key={e.field}
            label={e.label}
            step={e.step}
            value={e.shown(stack[e.field])}
            onText={(t, bad) => onChange(e.field, e.read(t, bad))}
          />
        ))}
      </div>
    </div>
  );
}
