import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { useAppStore } from '../store';
import { ReloadNotice } from './ReloadNotice';

const initial = useAppStore.getState();

afterEach(() => {
  cleanup();
  window.history.replaceState(null, '', '/');
  useAppStore.setState(initial, true);
});

describe('ReloadNotice', () => {
  it.each([
    ['a start', '/index.html', false],
    ['a start with another query', '/index.html?lang=en', false],
    ['the page loaded again after its web process ended', '/index.html?reloaded', true],
  ])('%s', (_label, address, told) => {
    window.history.replaceState(null, '', address);
    render(<ReloadNotice />);
    expect(screen.queryByRole('alert')?.textContent ?? null).toBe(
      told ? 'The page stopped and Vorrel loaded it again. Unsaved changes were lost; everything saved is kept.' : null,
    );
  });

  it('says it once: gone when another screen is chosen, and not back', () => {
    window.history.replaceState(null, '', '/index.html?reloaded');
    render(<ReloadNotice />);
    expect(screen.getByRole('alert').textContent).toMatch(/unsaved/i);
    act(() => useAppStore.getState().setScreen('vehicles'));
    expect(screen.queryByRole('alert')).toBeNull();
    act(() => useAppStore.getState().setScreen('session'));
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
