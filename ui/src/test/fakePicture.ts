// jsdom neither decodes pictures nor draws on a canvas. These stand-ins let a
// chosen file "load" as a picture (unless its name ends in ".bad") and record
// what is drawn, so the tracer can be driven without a web view.
import { vi } from 'vitest';

export interface DrawCall {
  op: string;
  args: unknown[];
  fillStyle: string;
}

class FakePicture {
  onload: (() => void) | null = null;
  onerror: (() => void) | null = null;
  #src = '';
  get src() {
    return this.#src;
  }
  set src(address: string) {
    this.#src = address;
    // Loading takes a turn of the event loop, as in a browser.
    setTimeout(() => (address.endsWith('.bad') ? this.onerror?.() : this.onload?.()), 0);
  }
}

export function installFakePicture() {
  const drawn: DrawCall[] = [];
  const revoked: string[] = [];
  const record = (op: string) =>
    function (this: { fillStyle: string }, ...args: unknown[]) {
      drawn.push({ op, args, fillStyle: this.fillStyle });
    };
  const context = {
    fillStyle: '#000000',
    clearRect: record('clearRect'),
    drawImage: record('drawImage'),
    beginPath: record('beginPath'),
    arc: record('arc'),
    fill: record('fill'),
  };
  vi.stubGlobal('Image', FakePicture);
  vi.spyOn(URL, 'createObjectURL').mockImplementation((f) => `blob:${(f as File).name}`);
  vi.spyOn(URL, 'revokeObjectURL').mockImplementation((a) => void revoked.push(a));
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockImplementation(
    () => context as unknown as CanvasRenderingContext2D,
  );
  // The colours of the discs drawn since the last clear, in drawing order.
  const dots = () => {
    const since = drawn.map((c) => c.op).lastIndexOf('clearRect');
    return drawn
      .slice(since)
      .filter((c) => c.op === 'fill')
      .map((c) => c.fillStyle);
  };
  // Where those discs are, in canvas units.
  const discs = () => {
    const since = drawn.map((c) => c.op).lastIndexOf('clearRect');
    return drawn
      .slice(since)
      .filter((c) => c.op === 'arc')
      .map((c) => c.args.slice(0, 2));
  };
  return { drawn, dots, discs, revoked };
}

export function removeFakePicture(): void {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
}
