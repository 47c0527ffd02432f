import type { ComponentPropsWithRef, MouseEvent } from 'react';
import { pressActs } from './press';

// A button whose action is done once per multi-click: the later presses of
// a double click do nothing, a single click or a key press acts as usual.
export function OnePressButton({ onClick, type = 'button', ...rest }: ComponentPropsWithRef<'button'>) {
  const press = (e: MouseEvent<HTMLButtonElement>) => {
    if (pressActs(e.detail)) onClick?.(e);
  };
  return <button type={type} {...rest} onClick={press} />;
}
