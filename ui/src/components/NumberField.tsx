import { useId } from 'react';
import { NumberInput } from './NumberInput';

interface Props {
  label: string;
  value: number | null;
  onText: (text: string, badInput: boolean) => void;
  step?: number | string;
  // What a screen reader calls it, where the label alone is repeated on the screen.
  name?: string;
}

// A labelled number entry, label above the input.
export function NumberField({ label, value, onText, step, name }: Props) {
  const id = useId();
  return (
    <div className="field">
      <label htmlFor={id}>{label}</label>
      <NumberInput id={id} value={value} onText={onText} step={step} aria-label={name} />
    </div>
  );
}
