import { useRef, type ChangeEvent, type CSSProperties, type KeyboardEvent, type ReactNode } from 'react';

interface Props {
  children: ReactNode;
  accept: string;
  onChange: (e: ChangeEvent<HTMLInputElement>) => void;
  className?: string;
  style?: CSSProperties;
}

// A label in the look of a button that opens the file chooser of the hidden
// input it wraps. A label takes no focus of its own: this one is in the Tab
// order and opens the chooser from the keyboard as a button acts, Enter as
// it is pressed and Space as it is let go (its press would scroll the page).
// Every choice is heard, the same file again included: the input forgets
// each choice once `onChange` has taken its file (an input that keeps its
// value hears no change when the same file is chosen again).
export function FileChooser({ children, accept, onChange, className = 'btn ghost', style }: Props) {
  const input = useRef<HTMLInputElement>(null);
  const chosen = (e: ChangeEvent<HTMLInputElement>) => {
    try {
      onChange(e);
    } finally {
      e.target.value = '';
    }
  };
  const own = (e: KeyboardEvent<HTMLLabelElement>) => e.target === e.currentTarget;
  const onKeyDown = (e: KeyboardEvent<HTMLLabelElement>) => {
    if (!own(e) || (e.key !== 'Enter' && e.key !== ' ')) return;
    e.preventDefault();
    if (e.key === 'Enter' && !e.repeat) input.current?.click();
  };
  const onKeyUp = (e: KeyboardEvent<HTMLLabelElement>) => {
    if (!own(e) || e.key !== ' ') return;
    e.preventDefault();
    input.current?.click();
  };
  return (
    <label className={className} style={style} tabIndex={0} role="button" onKeyDown={onKeyDown} onKeyUp={onKeyUp}>
      {children}
      <input ref={input} type="file" accept={accept} hidden onChange={chosen} />
    </label>
  );
}
