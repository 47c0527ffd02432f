import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { Message, type MessageKind } from './Message';

afterEach(cleanup);

describe('Message', () => {
  // An alert is heard as it comes into the page; a status region must be
  // there, empty, before the words come, and an echo is not heard at all.
  it.each<[MessageKind, string | null, boolean]>([
    ['alert', 'alert', false],
    ['status', 'status', true],
    ['echo', null, false],
  ])('a %s: its role, and whether it stays in the page while empty', (kind, role, staysEmpty) => {
    const { container, rerender } = render(<Message kind={kind} text="" />);
    expect(container.childElementCount).toBe(staysEmpty ? 1 : 0);
    rerender(<Message kind={kind} text="Import failed: x" className="warn" />);
    const shown = screen.getByText('Import failed: x');
    expect(shown.className).toBe('warn');
    expect(shown.closest('[role]')?.getAttribute('role') ?? null).toBe(role);
    // Marked for the rule that keeps the control last used in place.
    expect(shown.hasAttribute('data-message')).toBe(true);
  });

  it('tells a result again in the same words, and an unseen one is hidden from sight only', () => {
    const { rerender } = render(<Message kind="status" unseen text="Suggested stack (buildable)" serial={1} />);
    const first = screen.getByText('Suggested stack (buildable)');
    expect(screen.getByRole('status').className).toBe('visually-hidden');
    expect(first.hasAttribute('data-message')).toBe(false);
    rerender(<Message kind="status" unseen text="Suggested stack (buildable)" serial={1} />);
    expect(screen.getByText('Suggested stack (buildable)')).toBe(first);
    rerender(<Message kind="status" unseen text="Suggested stack (buildable)" serial={2} />);
    expect(screen.getByText('Suggested stack (buildable)')).not.toBe(first);
  });
});
