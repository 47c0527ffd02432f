import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred, installFakeBridge, removeFakeBridge } from './test/fakeBridge';

const LABELS = ['Valving Session', 'Vehicles', 'Shocks & Pistons', 'Stack Builder', 'Run History'];
// A screen's own heading where it differs from its navigation label.
const HEADING: Record<string, string> = { Vehicles: 'Vehicle Library' };
const heading = (label: string) => HEADING[label] ?? label;
const h1 = () => screen.getByRole('heading', { level: 1 }).textContent;
const lists = { list_vehicles: () => [], list_pistons: () => [], list_inventory: () => [] };

// A fresh module graph per test: the store lives as long as the page, like in
// the app. Strict mode as in the real entry, which mounts effects twice.
async function renderApp() {
  vi.resetModules();
  const { App } = await import('./App');
  return render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}

const navButton = (label: string) => screen.getByRole('button', { name: label });

beforeEach(() => removeFakeBridge());
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

// Each test loads the app afresh, chart library included: the test timeout
// in vite.config.ts leaves room for that on a busy machine.
describe('App', () => {
  it('shows the sidebar while loading and the chosen screen once ready', async () => {
    const seed = deferred();
    installFakeBridge({ seed_defaults: () => seed.promise, ...lists });
    await renderApp();

    expect(screen.getByText('Vorrel')).toBeTruthy();
    expect(screen.getByText('◈').className).toBe('brand-mark');
    const nav = screen.getByRole('navigation');
    expect([...nav.querySelectorAll('button')].map((b) => b.textContent)).toEqual(LABELS);
    expect(navButton('Valving Session').className).toBe('nav active');
    expect(screen.getByText('dyno = ground truth')).toBeTruthy();
    expect(screen.getByText('Loading core…')).toBeTruthy();

    // The sidebar works before start-up has finished.
    fireEvent.click(navButton('Vehicles'));
    expect(navButton('Vehicles').className).toBe('nav active');
    expect(navButton('Valving Session').className).toBe('nav');
    expect(screen.getByText('Loading core…')).toBeTruthy();
    expect(screen.queryByRole('heading')).toBeNull();

    await act(async () => seed.resolve(null));
    expect(await screen.findByRole('heading', { level: 1, name: heading('Vehicles') })).toBeTruthy();
    expect(screen.queryByText('Loading core…')).toBeNull();
  });

  it('switches screens and unit systems', async () => {
    // A piston, so that the Stack Builder has more than "No pistons." to show.
    const piston = {
      id: 'p1', brand: 'Fox', name: 'Fox 2.5', bore_m: 0.0635, shaft_m: 0.0159, port_count: 4,
      bleed_area_min_m2: 1e-6, bleed_area_max_m2: 2e-6, calibration_state: 'theoretical', backing_runs: 0,
      calibration: { area_scale: 1, bleed_coeff_scale: 1, discharge_coeff_scale: 1, stack_lift_offset_pa: 0 },
    };
    installFakeBridge({ ...lists, list_pistons: () => [piston] });
    await renderApp();
    expect(await screen.findByRole('heading', { name: 'Valving Session' })).toBeTruthy();

    for (const label of LABELS.slice(1)) {
      fireEvent.click(navButton(label));
      expect(h1()).toBe(heading(label));
    }

    expect(navButton('imperial').className).toBe('u active');
    expect(navButton('metric').className).toBe('u');
    fireEvent.click(navButton('metric'));
    expect(navButton('imperial').className).toBe('u');
    expect(navButton('metric').className).toBe('u active');
    // Clicking the current choice changes nothing.
    fireEvent.click(navButton('metric'));
    fireEvent.click(navButton('Run History'));
    expect(navButton('metric').className).toBe('u active');
    expect(h1()).toBe('Run History');
  });

  it('logs a failed start-up and keeps waiting', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const bridge = installFakeBridge({
      seed_defaults: () => {
        throw 'unable to open database file';
      },
    });
    await renderApp();
    await act(async () => {});
    expect(logged).toHaveBeenCalledWith('init failed', 'unable to open database file');
    expect(bridge.names()).toEqual(['seed_defaults']);
    expect(screen.getByText('Loading core…')).toBeTruthy();
  });

  it('keeps an error while a screen draws inside that screen', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    let broken = true;
    vi.doMock('./screens/session/SessionScreen', () => ({
      SessionScreen: () => {
        if (broken) throw new RangeError('toFixed() argument must be between 0 and 100');
        return <h1>Valving Session</h1>;
      },
    }));
    try {
      installFakeBridge(lists);
      await renderApp();
      const alert = await screen.findByRole('alert');
      expect(alert.textContent).toContain('toFixed() argument must be between 0 and 100');

      // The sidebar and the other screens still work, and the next visit tries again.
      fireEvent.click(navButton('Vehicles'));
      expect(h1()).toBe('Vehicle Library');
      broken = false;
      fireEvent.click(navButton('Valving Session'));
      expect(h1()).toBe('Valving Session');
      expect(screen.queryByRole('alert')).toBeNull();

      // So does the failed screen's own entry, pressed again once it can draw.
      broken = true;
      fireEvent.click(navButton('Vehicles'));
      fireEvent.click(navButton('Valving Session'));
      expect(screen.getByRole('alert')).toBeTruthy();
      broken = false;
      fireEvent.click(navButton('Valving Session'));
      expect(h1()).toBe('Valving Session');
    } finally {
      vi.doUnmock('./screens/session/SessionScreen');
    }
  });
});
