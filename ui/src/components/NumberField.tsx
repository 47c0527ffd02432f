import { useId } from 'react';
import { NumberInput } from './NumberInput';

interface Props {
  label: string;
  value: number | null;
  onText: (text: string, badInput: boolean) => void;
  step?: number | string;
}

// A labelled number entry, label above the input.
export function NumberField({ label, value, onText, step }: Props) {
  const id = useId();
  return (
    <div className="field">
      <label htmlFor={id}>{label}</label>
      <NumberInput id={id} value={value} onText={onText} step={step} />
    </div>
  );
}
