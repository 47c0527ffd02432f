import { cleanup, render, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { DampingCurve } from '../types';
import { CurveChart } from './CurveChart';

const curve: DampingCurve = {
  grid: { points_mps: [0.0254, 0.0508, 0.127] },
  compression_n: [40, 80, 200],
  rebound_n: [60, 120, 300],
  zones: { low_speed_max_mps: 0.0635, knee_mps: 0.2032, reb_low_speed_max_mps: 0.1016, reb_knee_mps: 0.254 },
};

afterEach(cleanup);

// The chart library is loaded on first use, in this file for the first time.
describe('CurveChart before its library has loaded', () => {
  it('shows the empty text at once, and keeps a drawn chart’s place until the library is there', async () => {
    const empty = render(<CurveChart units="imperial" layers={[{ name: 'target', curve: null, color: 'red' }]} />);
    expect(empty.container.innerHTML).toBe('<div class="plot-empty">No curve yet — pick a vehicle + corner.</div>');

    const { container } = render(<CurveChart units="metric" height={300} layers={[{ name: 'predicted', curve, color: 'blue' }]} />);
    expect(container.innerHTML).toBe('<div style="height: 300px;"></div>');
    await waitFor(() => expect(container.querySelector('.recharts-responsive-container')).not.toBeNull());

    // A chart made before the library arrived (the first screen's, whose
    // curve comes after the library was fetched ahead) draws on the render
    // that gives it its first curve, not a frame later.
    empty.rerender(<CurveChart units="imperial" layers={[{ name: 'target', curve, color: 'red' }]} />);
    expect(empty.container.querySelector('.recharts-responsive-container')).not.toBeNull();
  });
});
