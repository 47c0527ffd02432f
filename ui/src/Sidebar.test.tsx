import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, expect, it } from 'vitest';
import { Sidebar } from './Sidebar';
import { useAppStore } from './store';

const initial = useAppStore.getState();
beforeEach(() => useAppStore.setState(initial, true));
afterEach(cleanup);

// A screen reader hears which screen and which unit system are chosen, not only their colour.
it.each([
  ['at start', [], 'Valving Session', 'imperial'],
  ['after a screen and a unit are chosen', ['Stack Builder', 'metric'], 'Stack Builder', 'metric'],
  ['after the chosen ones are chosen again', ['Run History', 'Run History', 'imperial'], 'Run History', 'imperial'],
])('marks the current screen and the unit in use %s', (_label, presses, screenName, units) => {
  render(<Sidebar />);
  for (const name of presses) fireEvent.click(screen.getByRole('button', { name }));
  expect(screen.getAllByRole('button', { current: 'page' }).map((b) => b.textContent)).toEqual([screenName]);
  expect(screen.getAllByRole('button', { pressed: true }).map((b) => b.textContent)).toEqual([units]);
  expect(screen.getAllByRole('button', { pressed: false })).toHaveLength(1);
});
