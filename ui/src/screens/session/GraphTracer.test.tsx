import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAppStore } from '../../store';
import { installFakePicture, removeFakePicture } from '../../test/fakePicture';
import { button, calibrate, choosePicture, clickCanvas, clickPlot, fileInput, press, setRef } from '../../test/tracerDriver';
import { typeInto, typeUnreadable } from '../../test/typing';
import type { DampingCurve } from '../../types';
import type { Units } from '../../units';
import { GraphTracer } from './GraphTracer';

const N = 4.4482216152605;
const GRID = [0.0254, 0.127, 0.254];
const initial = useAppStore.getState();

let fake: ReturnType<typeof installFakePicture>;

function open(units: Units = 'imperial') {
  useAppStore.setState({ units });
  const onCurve = vi.fn<(c: DampingCurve) => string>(() => '');
  const onCancel = vi.fn();
  const view = render(<GraphTracer grid={GRID} screenMessage="" onCurve={onCurve} onCancel={onCancel} />);
  return { onCurve, onCancel, view };
}

const buttonTexts = () => screen.getAllByRole('button').map((b) => b.textContent);
const choose = choosePicture;
const clickAt = clickPlot;
const hint = () => document.querySelector('p.hint')?.textContent;
// The tracer's refusals are alerts: heard as they come.
const message = () => screen.queryByRole('alert')?.textContent ?? null;
const RASTER_ONLY = 'Choose a PNG, JPEG, GIF, BMP or WebP picture of the plot.';

beforeEach(() => {
  useAppStore.setState(initial, true);
  fake = installFakePicture();
});
afterEach(() => {
  cleanup();
  removeFakePicture();
});

describe('GraphTracer', () => {
  it('starts at the image chooser and shows the tracing view once the picture has loaded', async () => {
    const { onCancel } = open();
    const chooser = screen.getByRole('button', { name: 'Choose image…' });
    expect(chooser.className).toBe('btn ghost');
    expect(fileInput().accept).toBe('image/*');
    expect(fileInput().hidden).toBe(true);
    expect(document.querySelector('canvas')).toBeNull();

    await choose();
    expect(screen.queryByText('Choose image…')).toBeNull();
    expect(buttonTexts()).toEqual([
      'close',
      'X ref 1 (in/s)',
      'X ref 2 (in/s)',
      'Y ref 1 (lbf)',
      'Y ref 2 (lbf)',
      'Trace compression (0)',
      'Trace rebound (0)',
      'undo comp',
      'undo reb',
      'Build curve → import & correct',
    ]);
    expect((screen.getByLabelText('Value for next ref') as HTMLInputElement).value).toBe('0');
    expect(hint()).toBe('Pick a calibration or trace mode, then click on the image.');
    const c = document.querySelector('canvas') as HTMLCanvasElement;
    expect([c.width, c.height]).toEqual([660, 420]);
    expect(fake.drawn.map((d) => d.op)).toEqual(['clearRect', 'drawImage']);
    expect(fake.drawn[1].args.slice(1)).toEqual([0, 0, 660, 420]);

    await press('close');
    expect(onCancel).toHaveBeenCalledTimes(1);
  });

  it('a file that is no picture, or no file, leaves the chooser without a message', async () => {
    open();
    await choose('notes.bad');
    expect(screen.getByText('Choose image…')).toBeTruthy();
    expect(fake.revoked).toEqual(['blob:notes.bad']);
    await act(async () => void fireEvent.change(fileInput(), { target: { files: [] } }));
    expect(screen.getByText('Choose image…')).toBeTruthy();
    expect(document.querySelectorAll('p').length).toBe(0);
  });

  it.each([
    ['by its type', 'plot', 'image/svg+xml'],
    ['by its name', 'plot.svgz', ''],
  ])('an SVG chosen is refused %s before it is read, and the message goes with the next click', async (_label, name, type) => {
    open();
    await choose(name, type);
    expect(message()).toBe(RASTER_ONLY);
    expect(screen.getByText(RASTER_ONLY).style.color).toBe('var(--danger)');
    expect(screen.getByText('Choose image…')).toBeTruthy();
    expect(fileInput().accept).toBe('image/*');
    expect(URL.createObjectURL).not.toHaveBeenCalled();
    expect(fake.drawn).toEqual([]);

    await act(async () => void fireEvent.click(screen.getByText('Choose image…')));
    expect(message()).toBeNull();
    await choose(name, type);
    // A picture chosen next is traced as usual, without the message.
    await choose('plot.png');
    expect(message()).toBeNull();
    expect(document.querySelector('canvas')).not.toBeNull();
  });

  it('references, traced points on both sides and a build hand over the curve in SI', async () => {
    const { onCurve } = open();
    await choose();
    await press(/X ref 2/);
    expect(button('X ref 2 (in/s)').className).toBe('btn');
    expect(button('X ref 1 (in/s)').className).toBe('btn ghost');
    expect(hint()).toBe('Enter the in/s value above, then click that point on the axis.');
    await press('Y ref 1 (lbf)');
    expect(hint()).toBe('Enter the lbf value above, then click that point on the axis.');

    await calibrate();
    expect(buttonTexts().slice(1, 5)).toEqual(['✓ X ref 1 (in/s)', '✓ X ref 2 (in/s)', '✓ Y ref 1 (lbf)', '✓ Y ref 2 (lbf)']);
    // Each disc sits where it was clicked, in canvas units from the shown size.
    expect(fake.discs()).toEqual([[60, 400], [660, 400], [20, 210], [20, 10]]);
    expect(hint()).toBe('Pick a calibration or trace mode, then click on the image.');

    await press('Trace compression (0)');
    expect(hint()).toBe('Click along the compression curve.');
    await clickAt(2, 100);
    await clickAt(8, 400);
    await press('Trace rebound (0)');
    expect(button('Trace rebound (0)').className).toBe('btn');
    expect(button('Trace compression (2)').className).toBe('btn ghost');
    // Rebound drawn below the zero line, clicked right to left.
    await clickAt(12, -700);
    await clickAt(4, -300);
    expect(fake.dots()).toEqual([
      ...Array(2).fill('#4ea1ff'),
      ...Array(2).fill('#ffb020'),
      ...Array(2).fill('#3ddc84'),
      ...Array(2).fill('#ff5470'),
    ]);

    await press('Build curve → import & correct');
    // The second press of a double click sends no second run.
    await act(() => void fireEvent.click(button('Build curve → import & correct'), { detail: 2 }));
    expect(onCurve).toHaveBeenCalledTimes(1);
    const curve = onCurve.mock.calls[0][0];
    expect(curve.grid.points_mps).toEqual(GRID);
    // 1, 5 and 10 in/s: held, between the clicks, held.
    [100, 250, 400].forEach((f, i) => expect(curve.compression_n[i]).toBeCloseTo(f * N, 6));
    [300, 350, 600].forEach((f, i) => expect(curve.rebound_n[i]).toBeCloseTo(f * N, 6));
  });

  it('clicks in idle add nothing; a reference pressed twice sets one point; undo takes the last of its side', async () => {
    open();
    await choose();
    await clickCanvas(100, 100);
    expect(fake.dots()).toEqual([]);
    await press(/Y ref 2/);
    await press(/Y ref 2/);
    expect(button('Y ref 2 (lbf)').className).toBe('btn');
    await clickCanvas(100, 100);
    await clickCanvas(200, 200);
    expect(fake.dots()).toEqual(['#ffb020']);
    expect(buttonTexts()).toContain('✓ Y ref 2 (lbf)');

    await press('Trace compression (0)');
    await clickCanvas(300, 100);
    await clickCanvas(400, 90);
    await press('undo comp');
    await press('undo reb');
    expect(button('Trace compression (1)').className).toBe('btn');
    expect(buttonTexts()).toContain('Trace rebound (0)');
    expect(fake.dots()).toEqual(['#ffb020', '#3ddc84']);
  });

  it('a refused build keeps every point and says why; the next build replaces the message', async () => {
    const { onCurve } = open();
    await choose();
    await press('Trace compression (0)');
    await clickAt(2, 100);
    await press('Build curve → import & correct');
    expect(message()).toBe('Set both X and both Y reference points first.');
    expect(screen.getByText(/^Set both/).style.color).toBe('var(--danger)');

    await press(/X ref 1/);
    await clickCanvas(60, 400);
    await setRef(/X ref 2/, '20', 60, 300); // the same column
    await setRef(/Y ref 1/, '0', 20, 210);
    await setRef(/Y ref 2/, '1000', 20, 10);
    await press('Build curve → import & correct');
    expect(message()).toBe('Place the two X references at different points along the axis.');
    // The next click clears it.
    await press(/X ref 2/);
    expect(message()).toBeNull();
    await clickCanvas(660, 300);

    await press('Build curve → import & correct');
    expect(message()).toBe('Trace at least two points on a curve.');
    expect(buttonTexts()).toContain('Trace compression (1)');
    await press('Trace compression (1)');
    await clickAt(8, 400);
    await press('Build curve → import & correct');
    expect(onCurve).toHaveBeenCalledTimes(1);
    expect(onCurve.mock.calls[0][0].rebound_n).toEqual([0, 0, 0]);
  });

  it('two Y references left at one value build nothing and keep every point until one is set again', async () => {
    const { onCurve } = open();
    await choose();
    await press(/X ref 1/);
    await clickCanvas(60, 400);
    await setRef(/X ref 2/, '20', 660, 400);
    await setRef(/Y ref 1/, '1000', 20, 10);
    await press(/Y ref 2/); // the field still reads 1000
    await clickCanvas(20, 210);
    await press('Trace compression (0)');
    await clickAt(2, 100);
    await clickAt(8, 400);
    await press('Build curve → import & correct');
    expect(message()).toBe('Give the two Y references different values.');
    expect(onCurve).not.toHaveBeenCalled();
    expect(buttonTexts().slice(1, 6)).toEqual(['✓ X ref 1 (in/s)', '✓ X ref 2 (in/s)', '✓ Y ref 1 (lbf)', '✓ Y ref 2 (lbf)', 'Trace compression (2)']);
    expect(fake.dots()).toEqual(['#4ea1ff', '#4ea1ff', '#ffb020', '#ffb020', '#3ddc84', '#3ddc84']);

    await setRef(/Y ref 2/, '0', 20, 210);
    await press('Build curve → import & correct');
    expect(onCurve).toHaveBeenCalledTimes(1);
    expect(onCurve.mock.calls[0][0].compression_n.map((f) => f / N)).toEqual([100, 250, 400].map((f) => expect.closeTo(f, 6)));
  });

  it('a reference clicked while its value cannot be read places nothing and says why; a number then places it', async () => {
    const { onCurve } = open();
    await choose();
    await setRef(/X ref 1/, '5', 60, 400);
    const entry = screen.getByLabelText('Value for next ref') as HTMLInputElement;
    entry.focus();
    act(() => typeUnreadable(entry)); // "2O" meant as 20
    await press(/X ref 2/);
    await clickCanvas(660, 400);
    expect(screen.getByText('Value for next ref is not a number.').style.color).toBe('var(--danger)');
    expect(buttonTexts().slice(1, 3)).toEqual(['✓ X ref 1 (in/s)', 'X ref 2 (in/s)']);
    expect(button('X ref 2 (in/s)').className).toBe('btn');
    expect(fake.dots()).toEqual(['#4ea1ff']);
    // The text is the user's to mend: not turned into 0.
    expect(entry.value).toBe('');

    act(() => typeInto(entry, '20', false));
    await clickCanvas(660, 400);
    expect(screen.queryByText('Value for next ref is not a number.')).toBeNull();
    expect(buttonTexts().slice(1, 3)).toEqual(['✓ X ref 1 (in/s)', '✓ X ref 2 (in/s)']);
    await setRef(/Y ref 1/, '0', 20, 210);
    await setRef(/Y ref 2/, '1000', 20, 10);
    await press('Trace compression (0)');
    await clickCanvas(360, 110); // 12.5 in/s at 500 lbf: every grid speed below it holds 500
    await clickCanvas(660, 10);
    await press('Build curve → import & correct');
    expect(onCurve.mock.calls[0][0].compression_n.map((f) => f / N)).toEqual([500, 500, 500].map((f) => expect.closeTo(f, 6)));
  });

  it('reference values typed in imperial are read in the units shown at the build; labels follow the switch', async () => {
    const { onCurve } = open();
    await choose();
    await calibrate();
    await press('Trace compression (0)');
    await clickAt(0.1, 100);
    await clickAt(0.2, 300);
    act(() => useAppStore.getState().setUnits('metric'));
    expect(buttonTexts().slice(1, 5)).toEqual(['✓ X ref 1 (m/s)', '✓ X ref 2 (m/s)', '✓ Y ref 1 (N)', '✓ Y ref 2 (N)']);
    await press(/X ref 1/);
    expect(hint()).toBe('Enter the m/s value above, then click that point on the axis.');
    await press('Trace compression (2)');

    await press('Build curve → import & correct');
    // 0.1 and 0.2 now read as m/s, 100 and 300 as N; the grid's 0.127 m/s lies between them.
    expect(onCurve.mock.calls[0][0].compression_n.map((f) => Number(f.toFixed(9)))).toEqual([100, 154, 300]);
  });

  it('releases the picture address when it closes', async () => {
    const { view } = open();
    await choose('plot.png');
    expect(fake.revoked).toEqual([]);
    view.unmount();
    expect(fake.revoked).toEqual(['blob:plot.png']);
  });
});
