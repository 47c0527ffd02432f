import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { OnePressButton } from './OnePressButton';

afterEach(cleanup);

describe('a button that acts once per multi-click', () => {
  // Each press's `detail` as the browser counts it, and how many of them act.
  it.each([
    ['one click', [1], 1],
    ['a double click', [1, 2], 1],
    ['a triple click', [1, 2, 3], 1],
    ['two single clicks past the double-click time', [1, 1], 2],
    ['Enter pressed twice', [0, 0], 2],
  ])('%s', (_label, details, acts) => {
    const act = vi.fn();
    render(<OnePressButton onClick={act}>del</OnePressButton>);
    for (const detail of details) fireEvent.click(screen.getByRole('button', { name: 'del' }), { detail });
    expect(act).toHaveBeenCalledTimes(acts);
  });

  it('acts once for a double click as a pointer makes it, and submits no form', async () => {
    const act = vi.fn();
    render(
      <OnePressButton onClick={act}>clone</OnePressButton>,
    );
    const button = screen.getByRole('button', { name: 'clone' });
    await userEvent.dblClick(button);
    expect(act).toHaveBeenCalledTimes(1);
    expect(button.getAttribute('type')).toBe('button');
  });
});
