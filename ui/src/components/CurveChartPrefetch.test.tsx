import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { DampingCurve } from '../types';
import { CurveChart, loadChartDrawing } from './CurveChart';

const curve: DampingCurve = {
  grid: { points_mps: [0.0254, 0.0508, 0.127] },
  compression_n: [40, 80, 200],
  rebound_n: [60, 120, 300],
  zones: { low_speed_max_mps: 0.0635, knee_mps: 0.2032, reb_low_speed_max_mps: 0.1016, reb_knee_mps: 0.254 },
};

afterEach(cleanup);

// The first screen's chart is made empty at start and gets its curve later,
// when the library, fetched ahead once the first frame was painted, is there.
describe('CurveChart whose library arrives after it was made', () => {
  it('draws a chart made before the library arrived on the render that gives it a curve', async () => {
    const empty = [{ name: 'target', curve: null, color: 'red' }];
    const { container, rerender } = render(<CurveChart units="imperial" layers={empty} />);
    expect(container.textContent).toBe('No curve yet — pick a vehicle + corner.');
    await loadChartDrawing(); // the library has arrived
    rerender(<CurveChart units="imperial" layers={[{ name: 'target', curve, color: 'red' }]} />);
    expect(container.querySelector('.recharts-responsive-container')).not.toBeNull();
  });
});
