import { useState, type CSSProperties } from 'react';

interface Props {
  // The value the record shows; null (or a value that is no number) is an empty entry.
  value: number | null;
  // badInput: the entry holds text the browser could not read as a number
  // (1e400, letters); its value is then empty, as for an empty entry.
  onText: (text: string, badInput: boolean) => void;
  step?: number | string;
  title?: string;
  placeholder?: string;
  style?: CSSProperties;
  id?: string;
  'aria-label'?: string;
}

// A number entry that keeps what the user types while it has focus and shows
// the record's value otherwise. Shown values are often rounded (whole inches,
// whole psi) and an empty entry reads as 0: bound straight to the record, the
// text would change under the cursor (110.4 typed into whole inches turns
// back into 110 as the 4 is typed, a cleared entry becomes 0).
export function NumberInput({ value, onText, ...rest }: Props) {
  const [draft, setDraft] = useState<string | null>(null);
  const shown = value !== null && Number.isFinite(value) ? String(value) : '';
  const report = (el: HTMLInputElement) => {
    if (document.activeElement === el) setDraft(el.value);
    onText(el.value, el.validity.badInput);
  };
  return (
    <input
      type="number"
      {...rest}
      value={draft ?? shown}
      onChange={(e) => report(e.target)}
      // Between an empty entry and one holding text it cannot read the value
      // stays "", so React hears no change: the input event itself tells.
      onInput={(e) => {
        if (e.currentTarget.value === '') report(e.currentTarget);
      }}
      onBlur={() => setDraft(null)}
    />
  );
}
