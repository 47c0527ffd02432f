import { MESSAGE } from '../keepInPlace';

interface Props {
  // The message; nothing is shown while it is empty.
  text: string;
}

// A failed command's message on its own panel in the danger colour.
export function ErrorPanel({ text }: Props) {
  if (text === '') return null;
  return (
    <div {...MESSAGE} className="panel" role="alert" style={{ color: 'var(--danger)' }}>
      {text}
    </div>
  );
}
