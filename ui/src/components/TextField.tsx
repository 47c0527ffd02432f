import { useId } from 'react';

interface Props {
  label: string;
  value: string;
  onText: (text: string) => void;
}

// A labelled text entry, label above the input.
export function TextField({ label, value, onText }: Props) {
  const id = useId();
  return (
    <div className="field">
      <label htmlFor={id}>{label}</label>
      <input id={id} type="text" value={value} onChange={(e) => onText(e.target.value)} />
    </div>
  );
}
