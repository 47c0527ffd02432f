import { Message } from './Message';

interface Props {
  // The message; nothing is shown while it is empty.
  text: string;
}

const STYLE = { color: 'var(--danger)' };

// A failed command's message on its own panel in the danger colour.
export function ErrorPanel({ text }: Props) {
  return <Message kind="alert" as="div" className="panel" style={STYLE} text={text} />;
}
