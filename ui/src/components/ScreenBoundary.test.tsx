import { cleanup, render, screen } from '@testing-library/react';
import { useEffect } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ScreenBoundary, screenFailureText } from './ScreenBoundary';

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

let broken = false;
// Fails to draw while broken.
function Flaky() {
  if (broken) throw new RangeError('toFixed() argument must be between 0 and 100');
  return <h1>drawn</h1>;
}

// A frame with its sidebar and the screen's boundary, mounted anew per visit.
const page = (visit: string) => (
  <div>
    <nav>sidebar</nav>
    <ScreenBoundary key={visit}>
      <Flaky />
    </ScreenBoundary>
  </div>
);

describe('ScreenBoundary', () => {
  it.each([
    [new RangeError('toFixed() argument must be between 0 and 100'), 'toFixed() argument must be between 0 and 100'],
    ['a thrown text', 'a thrown text'],
  ])('names the error %s in its message', (error, named) => {
    expect(screenFailureText(error)).toBe(
      `This screen could not be drawn: ${named}. The other screens still work; opening this one again tries again.`,
    );
  });

  it('shows the message in the screen’s place, logs the cause, and draws again when mounted anew', () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    broken = true;
    const { rerender } = render(page('visit-1'));
    expect(screen.getByRole('alert').textContent).toContain('toFixed() argument must be between 0 and 100');
    expect(screen.getByText('sidebar')).toBeTruthy();
    expect(logged.mock.calls.some((c) => c[0] === 'screen failed to draw' && c[1] instanceof RangeError)).toBe(true);

    broken = false;
    rerender(page('visit-2'));
    expect(screen.getByRole('heading').textContent).toBe('drawn');
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('tries a failed screen again when told to, and leaves one that drew as it is', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    broken = true;
    const mounts = vi.fn();
    function Counted() {
      useEffect(() => mounts(), []);
      return <Flaky />;
    }
    const at = (retry: number) => (
      <ScreenBoundary retry={retry}>
        <Counted />
      </ScreenBoundary>
    );
    const { rerender } = render(at(1));
    expect(screen.getByRole('alert')).toBeTruthy();
    rerender(at(2));
    expect(screen.getByRole('alert')).toBeTruthy();
    broken = false;
    rerender(at(3));
    expect(screen.getByRole('heading').textContent).toBe('drawn');
    expect(mounts).toHaveBeenCalledTimes(1);
    rerender(at(4));
    expect(mounts).toHaveBeenCalledTimes(1);
  });
});
