// Driving the graph tracer in jsdom the way a user does: choose a file,
// press its buttons, click its canvas. Needs installFakePicture.
import { act, fireEvent, screen } from '@testing-library/react';

// The canvas is shown at half its size, from (100, 50) on screen.
export const SHOWN = { left: 100, top: 50, width: 330, height: 210, right: 430, bottom: 260, x: 100, y: 50 };

export const fileInput = () => document.querySelector('input[type="file"]') as HTMLInputElement;

export async function choosePicture(name = 'dyno.png', type = 'image/png') {
  const file = new File(['png'], name, { type });
  await act(async () => {
    fireEvent.change(fileInput(), { target: { files: [file] } });
    await new Promise((r) => setTimeout(r, 0));
  });
}

export const button = (name: string | RegExp) => screen.getByRole('button', { name }) as HTMLButtonElement;
export const press = (name: string | RegExp) => act(() => void fireEvent.click(button(name)));

const canvas = () => {
  const c = document.querySelector('canvas') as HTMLCanvasElement;
  c.getBoundingClientRect = () => ({ ...SHOWN, toJSON: () => SHOWN });
  return c;
};

// A click at canvas units (x, y): on screen that is half of it, from the shown corner.
export const clickCanvas = (x: number, y: number) =>
  act(() => void fireEvent.click(canvas(), { clientX: SHOWN.left + x / 2, clientY: SHOWN.top + y / 2 }));

export const typeRefValue = (v: string) =>
  act(() => void fireEvent.change(screen.getByLabelText('Value for next ref'), { target: { value: v } }));

export async function setRef(name: RegExp, value: string, x: number, y: number) {
  await typeRefValue(value);
  await press(name);
  await clickCanvas(x, y);
}

// Speed 0..20 over canvas x 60..660, force 0..1000 over canvas y 210..10;
// X ref 1 at 0 takes the field's initial value.
export async function calibrate() {
  await press(/X ref 1/);
  await clickCanvas(60, 400);
  await setRef(/X ref 2/, '20', 660, 400);
  await setRef(/Y ref 1/, '0', 20, 210);
  await setRef(/Y ref 2/, '1000', 20, 10);
}

// A click on that plot at a speed and a force in the units shown.
export const clickPlot = (speed: number, force: number) => clickCanvas(60 + 30 * speed, 210 - force / 5);
