import {
  useRef,
  type ChangeEvent,
  type CSSProperties,
  type KeyboardEvent,
  type MouseEvent,
  type ReactNode,
  type Ref,
  type SyntheticEvent,
} from 'react';

interface Props {
  children: ReactNode;
  accept: string;
  onChange: (e: ChangeEvent<HTMLInputElement>) => void;
  className?: string;
  style?: CSSProperties;
  ref?: Ref<HTMLSpanElement>;
}

// A button that opens the file chooser of the hidden input it holds. Not a
// label, which may carry no button role for a screen reader: it is in the
// Tab order and opens the chooser as a button acts, on a click, on Enter as
// it is pressed and on Space as it is let go (its press would scroll the page).
// Every choice is heard, the same file again included: the input forgets
// each choice once `onChange` has taken its file (an input that keeps its
// value hears no change when the same file is chosen again).
export function FileChooser({ children, accept, onChange, className = 'btn ghost', style, ref }: Props) {
  const input = useRef<HTMLInputElement>(null);
  const chosen = (e: ChangeEvent<HTMLInputElement>) => {
    try {
      onChange(e);
    } finally {
      e.target.value = '';
    }
  };
  const own = (e: SyntheticEvent<HTMLSpanElement>) => e.target === e.currentTarget;
  // The input's own click comes through here too, and opens nothing more.
  const onClick = (e: MouseEvent<HTMLSpanElement>) => {
    if (e.target !== input.current) input.current?.click();
  };
  const onKeyDown = (e: KeyboardEvent<HTMLSpanElement>) => {
    if (!own(e) || (e.key !== 'Enter' && e.key !== ' ')) return;
    e.preventDefault();
    if (e.key === 'Enter' && !e.repeat) input.current?.click();
  };
  const onKeyUp = (e: KeyboardEvent<HTMLSpanElement>) => {
    if (!own(e) || e.key !== ' ') return;
    e.preventDefault();
    input.current?.click();
  };
  return (
    <span
      ref={ref}
      className={className}
      style={style}
      tabIndex={0}
      role="button"
      onClick={onClick}
      onKeyDown={onKeyDown}
      onKeyUp={onKeyUp}
    >
      {children}
      <input ref={input} type="file" accept={accept} hidden onChange={chosen} />
    </span>
  );
}
