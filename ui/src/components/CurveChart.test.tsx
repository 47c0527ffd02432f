import { cleanup, render, screen, within } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import type { DampingCurve } from '../types';
import { CurveChart, loadChartDrawing } from './CurveChart';

const ZONES = { low_speed_max_mps: 0.0635, knee_mps: 0.2032, reb_low_speed_max_mps: 0.1016, reb_knee_mps: 0.254 };
const curve = (inPerS: number[], f: number): DampingCurve => ({
  grid: { points_mps: inPerS.map((v) => v * 0.0254) },
  compression_n: inPerS.map((v) => v * f),
  rebound_n: inPerS.map((v) => v * f * 1.5),
  zones: ZONES,
});

// jsdom lays nothing out: give the chart's container a size and a resize
// observer that reports it once.
const sizeProps = ['clientWidth', 'clientHeight'] as const;
beforeAll(async () => {
  // The library loads on first use; here it is there before the first chart.
  await loadChartDrawing();
  Object.defineProperty(HTMLElement.prototype, 'clientWidth', { configurable: true, get: () => 800 });
  Object.defineProperty(HTMLElement.prototype, 'clientHeight', { configurable: true, get: () => 380 });
  globalThis.ResizeObserver = class {
    constructor(private cb: ResizeObserverCallback) {}
    observe() {
      const entry = { contentRect: { width: 800, height: 380 } } as ResizeObserverEntry;
      this.cb([entry], this as unknown as ResizeObserver);
    }
    unobserve() {}
    disconnect() {}
  };
});
afterAll(() => {
  for (const p of sizeProps) delete (HTMLElement.prototype as unknown as Record<string, unknown>)[p];
});
afterEach(cleanup);

describe('CurveChart', () => {
  it('shows only the empty text when no layer has a curve', () => {
    const { container } = render(
      <CurveChart units="imperial" layers={[{ name: 'target', curve: null, color: 'red' }, { name: 'x', color: 'blue' }]} />,
    );
    expect(container.innerHTML).toBe('<div class="plot-empty">No curve yet — pick a vehicle + corner.</div>');
  });

  it('draws two unmarked lines per drawn layer, one legend entry each, and the zone lines on the axis', () => {
    const { container } = render(
      <CurveChart
        units="imperial"
        layers={[
          { name: 'target', curve: curve([1, 2, 3, 5, 9], 40), color: 'var(--target)', dashed: true },
          { name: 'suggested', curve: null, color: 'var(--suggested)' },
          { name: 'measured', curve: curve([1, 2, 3, 5, 9], 50), color: 'var(--measured)' },
        ]}
      />,
    );
    const lines = [...container.querySelectorAll('.recharts-line-curve')];
    expect(lines).toHaveLength(4);
    expect(lines.map((l) => l.getAttribute('stroke-dasharray'))).toEqual(['5 4', '5 4', null, null]);
    expect(container.querySelectorAll('.recharts-line-dots, .recharts-dot')).toHaveLength(0);
    const legend = [...container.querySelectorAll('.recharts-legend-item-text')].map((e) => e.textContent);
    expect(legend).toEqual(['target comp', 'measured comp']);
    // The axis ends at 9 in/s: the 10 in/s rebound knee is not drawn.
    for (const label of ['LSC', 'HSC', 'LSR']) expect(screen.getByText(label)).toBeTruthy();
    expect(screen.queryByText('HSR')).toBeNull();
    expect(container.querySelector('.recharts-label')!.textContent).toBe('shaft velocity (in/s)');
    // Round ticks, yet the speed axis ends at the fastest point: the lines
    // reach the axis's right end.
    const ticks = [...container.querySelectorAll('.recharts-cartesian-axis-tick-value')].map((t) => t.textContent);
    expect(ticks).toEqual(['0', '2', '4', '6', '8', '-150', '-100', '-50', '0', '50', '100']);
    const axisEnd = container.querySelector('.recharts-xAxis .recharts-cartesian-axis-line')!.getAttribute('x2');
    const lineEnd = lines[0].getAttribute('d')!.match(/([\d.]+),[\d.]+$/)![1];
    expect(Number(lineEnd)).toBeCloseTo(Number(axisEnd), 6);
  });

  it('is a figure named by its label whose table holds what is drawn, hidden from sight; the drawing is hidden from a reader', () => {
    const layers = [{ name: 'predicted', curve: curve([1, 2], 40), color: 'red' }];
    const { container, rerender } = render(<CurveChart units="imperial" label="predicted curve" layers={layers} />);
    const figure = screen.getByRole('figure', { name: 'predicted curve' });
    const table = within(figure).getByRole('table', { name: 'predicted curve' });
    expect(table.className).toBe('visually-hidden');
    const cells = () => within(table).getAllByRole('row').map((r) => [...r.children].map((c) => c.textContent));
    expect(cells()).toEqual([
      ['shaft velocity (in/s)', 'predicted comp (lbf)', 'predicted reb (lbf)'],
      ['1.0', '9', '13'],
      ['2.0', '18', '27'],
    ]);
    expect(container.querySelector('.recharts-wrapper')!.closest('[aria-hidden=true]')).not.toBeNull();
    // In step with the drawing: another curve, another unit system.
    rerender(<CurveChart units="metric" label="predicted curve" layers={[{ ...layers[0], curve: curve([1], 10) }]} />);
    expect(cells()).toEqual([['shaft velocity (m/s)', 'predicted comp (N)', 'predicted reb (N)'], ['0.03', '10', '15']]);
  });

  // A vehicle of next to no mass (2e-210 kg on an axle) has a target of
  // about 1e-103 lbf: the chart draws it rather than throwing out the screen.
  it('draws an axis of next to no force', () => {
    const { container } = render(<CurveChart units="imperial" layers={[{ name: 'target', curve: curve([1, 2, 3, 5, 9], 1e-103), color: 'red' }]} />);
    expect(container.querySelectorAll('.recharts-line-curve')).toHaveLength(2);
    expect(container.querySelectorAll('.recharts-yAxis .recharts-cartesian-axis-tick').length).toBeGreaterThan(1);
  });
});
