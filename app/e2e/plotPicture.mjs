// A dyno plot as a tuner would screenshot it, drawn pixel by pixel into a
// PNG (node's zlib only): a framed plot of force against shaft speed with
// grid lines, numbered ticks, compression above the zero line and rebound
// below it. Its axes and curves are known exactly, so what the tracer makes
// of clicks on it can be checked.
import { crc32, deflateSync } from 'node:zlib';

// Picture pixels: speed 0..25 in/s from x 80 to 780, force +1200..-1200 lbf
// from y 40 to 520 with the zero line at y 280.
export const PLOT = { width: 820, height: 580, left: 80, right: 780, top: 40, bottom: 520, zeroY: 280, pxPerIps: 28, pxPerLbf: 0.2 };
export const pictureX = (ips) => PLOT.left + ips * PLOT.pxPerIps;
export const pictureY = (lbf) => PLOT.zeroY - lbf * PLOT.pxPerLbf;

// The two curves, (in/s, lbf), straight between their corners.
export const COMP = [[0, 0], [1, 90], [3, 210], [6, 330], [10, 450], [15, 560], [20, 650], [25, 730]];
export const REB = [[0, 0], [1, -120], [3, -300], [6, -500], [10, -680], [15, -830], [20, -950], [25, -1040]];

// The force of a curve at a speed, and the steepest slope (lbf per in/s) of
// the pieces that touch the speed.
export function curveAt(curve, ips) {
  for (let i = 1; i < curve.length; ++i) {
    const [v0, f0] = curve[i - 1];
    const [v1, f1] = curve[i];
    if (ips <= v1) {
      const slope = (f1 - f0) / (v1 - v0);
      const next = curve[i + 1];
      const nextSlope = ips === v1 && next ? (next[1] - f1) / (next[0] - v1) : slope;
      return { lbf: f0 + (ips - v0) * slope, slope: Math.max(Math.abs(slope), Math.abs(nextSlope)) };
    }
  }
  throw new Error(`${ips} in/s is off the plot`);
}

// 3 × 5 digits, a row per string, '#' lit.
const GLYPHS = {
  0: ['###', '#.#', '#.#', '#.#', '###'],
  1: ['.#.', '##.', '.#.', '.#.', '###'],
  2: ['###', '..#', '###', '#..', '###'],
  3: ['###', '..#', '.##', '..#', '###'],
  4: ['#.#', '#.#', '###', '..#', '..#'],
  5: ['###', '#..', '###', '..#', '###'],
  6: ['###', '#..', '###', '#.#', '###'],
  7: ['###', '..#', '.#.', '.#.', '.#.'],
  8: ['###', '#.#', '###', '#.#', '###'],
  9: ['###', '#.#', '###', '..#', '###'],
  '-': ['...', '...', '###', '...', '...'],
};

class Raster {
  constructor(width, height, background) {
    this.width = width;
    this.height = height;
    this.rgb = new Uint8Array(width * height * 3);
    for (let i = 0; i < width * height; ++i) this.rgb.set(background, i * 3);
  }

  dot(x, y, colour) {
    const xi = Math.round(x);
    const yi = Math.round(y);
    if (xi >= 0 && yi >= 0 && xi < this.width && yi < this.height) this.rgb.set(colour, (yi * this.width + xi) * 3);
  }

  rect(x0, y0, x1, y1, colour) {
    for (let y = y0; y <= y1; ++y) for (let x = x0; x <= x1; ++x) this.dot(x, y, colour);
  }

  // A line `thick` pixels wide, stamped as squares along its length.
  line(x0, y0, x1, y1, colour, thick = 1) {
    const steps = Math.max(1, Math.ceil(Math.hypot(x1 - x0, y1 - y0) * 2));
    const h = (thick - 1) / 2;
    for (let s = 0; s <= steps; ++s) {
      const x = x0 + ((x1 - x0) * s) / steps;
      const y = y0 + ((y1 - y0) * s) / steps;
      for (let dy = -h; dy <= h; ++dy) for (let dx = -h; dx <= h; ++dx) this.dot(x + dx, y + dy, colour);
    }
  }

  // Text of digits and minus signs, `scale` pixels per glyph cell, anchored at its right end or its middle.
  text(x, y, str, colour, { scale = 2, align = 'middle' } = {}) {
    const w = str.length * 4 * scale - scale;
    let left = align === 'right' ? x - w : x - w / 2;
    for (const ch of str) {
      GLYPHS[ch].forEach((row, r) =>
        [...row].forEach((c, k) => {
          if (c === '#') this.rect(left + k * scale, y + r * scale, left + k * scale + scale - 1, y + r * scale + scale - 1, colour);
        }));
      left += 4 * scale;
    }
  }
}

function png(width, height, rgb) {
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'latin1');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bits per sample
  header[9] = 2; // truecolour
  const rows = Buffer.alloc(height * (width * 3 + 1)); // filter byte 0 per row
  for (let y = 0; y < height; ++y) rows.set(rgb.subarray(y * width * 3, (y + 1) * width * 3), y * (width * 3 + 1) + 1);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

export function plotPng() {
  const paper = [244, 243, 238];
  const gridLine = [208, 208, 204];
  const ink = [32, 32, 32];
  const r = new Raster(PLOT.width, PLOT.height, paper);
  for (let v = 0; v <= 25; v += 5) r.line(pictureX(v), PLOT.top, pictureX(v), PLOT.bottom, gridLine);
  for (let f = -1200; f <= 1200; f += 200) r.line(PLOT.left, pictureY(f), PLOT.right, pictureY(f), gridLine);
  r.line(PLOT.left, PLOT.top, PLOT.right, PLOT.top, ink, 2);
  r.line(PLOT.left, PLOT.bottom, PLOT.right, PLOT.bottom, ink, 2);
  r.line(PLOT.left, PLOT.top, PLOT.left, PLOT.bottom, ink, 2);
  r.line(PLOT.right, PLOT.top, PLOT.right, PLOT.bottom, ink, 2);
  r.line(PLOT.left, PLOT.zeroY, PLOT.right, PLOT.zeroY, ink, 1);
  for (let v = 0; v <= 25; v += 5) {
    r.line(pictureX(v), PLOT.bottom, pictureX(v), PLOT.bottom + 7, ink, 2);
    r.text(pictureX(v), PLOT.bottom + 14, String(v), ink);
  }
  for (let f = -1200; f <= 1200; f += 200) {
    r.line(PLOT.left - 7, pictureY(f), PLOT.left, pictureY(f), ink, 2);
    r.text(PLOT.left - 12, pictureY(f) - 5, String(f), ink, { align: 'right' });
  }
  const draw = (curve, colour) => {
    for (let i = 1; i < curve.length; ++i) {
      const [[v0, f0], [v1, f1]] = [curve[i - 1], curve[i]];
      r.line(pictureX(v0), pictureY(f0), pictureX(v1), pictureY(f1), colour, 3);
    }
  };
  draw(COMP, [31, 95, 191]);
  draw(REB, [200, 50, 30]);
  return png(PLOT.width, PLOT.height, r.rgb);
}
