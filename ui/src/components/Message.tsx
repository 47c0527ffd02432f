import type { CSSProperties } from 'react';
import { MESSAGE } from '../keepInPlace';

export type MessageKind = 'alert' | 'status' | 'echo';

interface Props {
  // The message; nothing is shown while it is empty.
  text: string;
  // "alert" for a refusal or a failure, heard at once; "status" for a
  // result, heard when the reader is done with what it is saying; "echo"
  // for one that another place on the screen has said already, shown here
  // too where the user pressed, and not said twice.
  kind: MessageKind;
  as?: 'p' | 'div';
  className?: string;
  style?: CSSProperties;
  // Said but not shown: the result is on screen already in another form
  // (a new panel), and only its arrival needs telling.
  unseen?: boolean;
  // Changed for each new result, so that one in the same words as the last
  // is told again.
  serial?: number;
}

// Every message a press brings on a screen. An alert is heard as it is
// added to the page; a status region is heard only for a change inside it,
// so that one stays in the page, empty and taking no room, while nothing is
// to be said.
export function Message({ text, kind, as: Tag = 'p', className, style, unseen = false, serial }: Props) {
  if (kind !== 'status') {
    if (text === '') return null;
    return (
      <Tag {...MESSAGE} role={kind === 'alert' ? 'alert' : undefined} className={className} style={style}>
        {text}
      </Tag>
    );
  }
  return (
    <div role="status" className={unseen ? 'visually-hidden' : undefined}>
      {text !== '' &&
        (unseen ? (
          <span key={serial}>{text}</span>
        ) : (
          <Tag key={serial} {...MESSAGE} className={className} style={style}>
            {text}
          </Tag>
        ))}
    </div>
  );
}
