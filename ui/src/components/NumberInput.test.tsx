import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { numberFromInput, roundTo } from '../units';
import { NumberInput } from './NumberInput';

// A record field shown rounded to a whole number, as the editor's inch entries are.
function Host() {
  const [v, setV] = useState(110);
  return (
    <>
      <NumberInput value={roundTo(v, 0)} onText={(t, bad) => setV(numberFromInput(t, bad))} />
      <output>{String(v)}</output>
    </>
  );
}

afterEach(cleanup);

describe('NumberInput', () => {
  it('keeps what is typed while focused and shows the record once focus leaves', () => {
    render(<Host />);
    const el = screen.getByRole('spinbutton') as HTMLInputElement;
    el.focus();
    fireEvent.change(el, { target: { value: '' } });
    expect([el.value, screen.getByRole('status').textContent]).toEqual(['', '0']);
    fireEvent.change(el, { target: { value: '118.4' } });
    expect([el.value, screen.getByRole('status').textContent]).toEqual(['118.4', '118.4']);
    fireEvent.blur(el);
    expect(el.value).toBe('118');
  });

  it('without focus shows the record straight away', () => {
    render(<Host />);
    const el = screen.getByRole('spinbutton') as HTMLInputElement;
    fireEvent.change(el, { target: { value: '' } });
    expect(el.value).toBe('0');
  });

  // jsdom reads no text as bad input: the entry's validity is set by hand, and
  // its value is empty, as a browser's is for text it cannot read.
  const holdText = (el: HTMLInputElement, badInput: boolean) =>
    Object.defineProperty(el, 'validity', { value: { badInput }, configurable: true });

  it('tells text it cannot read from an empty entry, also where the value stays empty', () => {
    render(<Host />);
    const el = screen.getByRole('spinbutton') as HTMLInputElement;
    const record = () => screen.getByRole('status').textContent;
    el.focus();
    holdText(el, true);
    fireEvent.change(el, { target: { value: '' } }); // 110 → "1e400"
    expect(record()).toBe('NaN');
    holdText(el, false);
    fireEvent.input(el); // "1e400" erased: "" → ""
    expect(record()).toBe('0');
    holdText(el, true);
    fireEvent.input(el); // "abc" typed into the empty entry
    expect(record()).toBe('NaN');
    fireEvent.blur(el);
    expect(el.value).toBe('');
  });
});
