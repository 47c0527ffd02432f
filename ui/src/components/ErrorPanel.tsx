interface Props {
  // The message; nothing is shown while it is empty.
  text: string;
}

// A failure's message on its own panel in the danger colour, as the Valving
// Session shows a failed command.
export function ErrorPanel({ text }: Props) {
  if (text === '') return null;
  return (
    <div className="panel" role="alert" style={{ color: 'var(--danger)' }}>
      {text}
    </div>
  );
}
