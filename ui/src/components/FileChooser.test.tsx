import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { FileChooser } from './FileChooser';

afterEach(cleanup);

function show() {
  const onChange = vi.fn();
  render(
    <FileChooser accept="image/*" onChange={onChange}>
      Choose image…
    </FileChooser>,
  );
  const chooser = screen.getByRole('button', { name: 'Choose image…' });
  const input = chooser.querySelector('input[type=file]') as HTMLInputElement;
  const opened = vi.fn();
  input.addEventListener('click', opened);
  return { chooser, input, opened, onChange };
}

describe('FileChooser', () => {
  it('is a button in the Tab order around a hidden file input', () => {
    const { chooser, input } = show();
    expect(chooser.tagName).toBe('SPAN');
    expect(chooser.tabIndex).toBe(0);
    expect(input.hidden).toBe(true);
    expect(input.accept).toBe('image/*');
  });

  // Each press: the events in order, whether the chooser opens, and whether
  // the key's own action (a scroll for Space, a form's submit for Enter) is stopped.
  it.each<[string, [type: 'keyDown' | 'keyUp', key: string, repeat?: boolean][], number, boolean]>([
    ['Enter as it is pressed', [['keyDown', 'Enter']], 1, true],
    ['Enter once when held down', [['keyDown', 'Enter'], ['keyDown', 'Enter', true], ['keyDown', 'Enter', true], ['keyUp', 'Enter']], 1, true],
    ['Space as it is let go, not before', [['keyDown', ' ']], 0, true],
    ['Space let go', [['keyDown', ' '], ['keyUp', ' ']], 1, true],
    ['another key not at all', [['keyDown', 'a'], ['keyUp', 'a']], 0, false],
  ])('opens the chooser with %s', (_label, presses, opens, stopped) => {
    const { chooser, opened } = show();
    const handled = presses.map(([type, key, repeat]) => !fireEvent[type](chooser, { key, repeat: repeat ?? false }));
    expect(opened).toHaveBeenCalledTimes(opens);
    expect(handled[0]).toBe(stopped);
  });

  it("opens the chooser once for a click on it, its input's own click passing through", () => {
    const { chooser, opened } = show();
    fireEvent.click(chooser);
    expect(opened).toHaveBeenCalledTimes(1);
  });

  // The web view fires no change for the file the input already holds: the
  // input forgets each choice once it has been taken, so the same file
  // chosen again is heard again.
  it('empties the input after each choice, once the file is taken', () => {
    const { input, onChange } = show();
    const file = new File(['{}'], 'backup.json', { type: 'application/json' });
    Object.defineProperty(input, 'files', { value: [file], configurable: true });
    const seen: string[] = [];
    Object.defineProperty(input, 'value', { configurable: true, get: () => 'C:\\fakepath\\backup.json', set: (v: string) => seen.push(`value "${v}"`) });
    onChange.mockImplementation((e) => seen.push(`took ${e.target.files[0].name}`));
    fireEvent.change(input);
    fireEvent.change(input);
    expect(seen).toEqual(['took backup.json', 'value ""', 'took backup.json', 'value ""']);
  });

  it('leaves keys on the input itself to the input', () => {
    const { input, opened } = show();
    fireEvent.keyDown(input, { key: 'Enter' });
    fireEvent.keyUp(input, { key: ' ' });
    expect(opened).not.toHaveBeenCalled();
  });
});
