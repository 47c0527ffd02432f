// Typing into a number entry as a browser reports it. jsdom reads no text as
// bad input: the entry's validity is set by hand, and its value is empty, as
// a browser's is for text it cannot read ("1e400", "2O", "abc").
import { fireEvent } from '@testing-library/react';

export function typeInto(el: HTMLElement, value: string, badInput: boolean) {
  Object.defineProperty(el, 'validity', { value: { badInput }, configurable: true });
  fireEvent.input(el, { target: { value } });
}

export const typeUnreadable = (el: HTMLElement) => typeInto(el, '', true);

