import { useRef, type ChangeEvent, type CSSProperties, type KeyboardEvent, type ReactNode, type Ref } from 'react';

interface Props {
  children: ReactNode;
  accept: string;
  onChange: (e: ChangeEvent<HTMLInputElement>) => void;
  className?: string;
  style?: CSSProperties;
  ref?: Ref<HTMLLabelElement>;
}

// A label in the look of a button that opens the file chooser of the hidden
// input it wraps. A label takes no focus of its own: this one is in the Tab
// order and opens the chooser from the keyboard as a button acts, Enter as
// it is pressed and Space as it is let go (its press would scroll the page).
export function FileChooser({ children, accept, onChange, className = 'btn ghost', style, ref }: Props) {
  const input = useRef<HTMLInputElement>(null);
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
    <label ref={ref} className={className} style={style} tabIndex={0} role="button" onKeyDown={onKeyDown} onKeyUp={onKeyUp}>
      {children}
      <input ref={input} type="file" accept={accept} hidden onChange={onChange} />
    </label>
  );
}
