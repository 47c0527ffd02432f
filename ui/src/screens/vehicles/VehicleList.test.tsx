import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { UNMEASURED_ROWS } from '../../components/rowWindow';
import { automated } from '../../test/automation';
import { vehicle } from '../../test/records';
import type { Vehicle } from '../../types';
import type { RenderCounts } from '../../renderCount';
import { VehicleList } from './VehicleList';
import type { RowActions } from './VehicleRow';

const ROW = 40;
const VIEW = 600;
const LIST_TOP = 100; // the list's first row lies this far below the top of the scroller's content
const vehicles = Array.from({ length: 500 }, (_, i) => vehicle(`v${i}`, { model: `Model ${i}` }));
const actions: RowActions = { edit: vi.fn(), clone: vi.fn(), del: vi.fn() };

// A layout for jsdom, which has none: the page's content area shows 600 px,
// every row is 40 px tall and a spacer as tall as its style says.
function fakeLayout(rowHeight = (_tr: HTMLTableRowElement) => ROW) {
  const height = (tr: HTMLTableRowElement) => (tr.classList.contains('spacer') ? parseFloat(tr.style.height) : rowHeight(tr));
  const box = (top: number, h: number) => ({ top, bottom: top + h, left: 0, right: 500, width: 500, height: h, x: 0, y: top, toJSON: () => ({}) });
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
    const main = this.closest('main')!;
    const bodyTop = LIST_TOP - main.scrollTop;
    if (this.tagName === 'MAIN') return box(0, VIEW);
    if (this.tagName === 'TBODY') return box(bodyTop, 0);
    if (this.tagName === 'TR') {
      let top = bodyTop;
      for (let tr = this.previousElementSibling; tr; tr = tr.previousElementSibling) top += height(tr as HTMLTableRowElement);
      return box(top, height(this as HTMLTableRowElement));
    }
    return box(0, 0);
  });
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return this.tagName === 'MAIN' ? VIEW : 0;
  });
}

const inMain = (list: readonly Vehicle[]) => (
  <main className="content" style={{ overflowY: 'auto' }}>
    <VehicleList vehicles={list} error="" actions={actions} />
  </main>
);

function show(list = vehicles) {
  render(inMain(list));
  return document.querySelector('main') as HTMLElement;
}

const drawn = () => screen.getAllByRole('row').map((r) => r.querySelector('td')!.textContent);
const spacers = () => [...document.querySelectorAll<HTMLTableRowElement>('tr.spacer')].map((tr) => parseFloat(tr.style.height));
const scrollTo = (main: HTMLElement, top: number) =>
  act(() => {
    main.scrollTop = top;
    fireEvent.scroll(main);
  });

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('VehicleList of 500 vehicles', () => {
  it('draws the first rows in order while nothing is laid out', () => {
    show();
    expect(screen.getByRole('heading', { name: 'Vehicles (500)' })).toBeTruthy();
    expect(drawn()).toEqual(vehicles.slice(0, UNMEASURED_ROWS).map((v) => `Toyota Model ${v.id.slice(1)} 2019`));
    expect(within(screen.getAllByRole('row')[0]).getAllByRole('button').map((b) => b.textContent)).toEqual(['edit', 'clone', 'del']);
  });

  describe('laid out', () => {
    beforeEach(() => fakeLayout());

    // Where the content area is scrolled, the rows drawn (by index), and the
    // spacers' heights: the list keeps the room of all 500 rows.
    it.each<[string, number, number, number]>([
      ['at the top, under the header', 0, 0, 21],
      ['in the middle, a row cut at each edge', 8000, 189, 221],
      ['at the end', 100 + 500 * ROW - VIEW, 477, 500],
    ])('%s', async (_label, top, first, end) => {
      const main = show();
      await scrollTo(main, top);
      expect(drawn()).toEqual(vehicles.slice(first, end).map((v) => `Toyota Model ${v.id.slice(1)} 2019`));
      const [before = 0, after = 0] = first === 0 ? [0, ...spacers()] : spacers();
      expect(before).toBe(first * ROW);
      expect(before + (end - first) * ROW + after).toBe(500 * ROW);
    });

    // A save, a clone or a delete lists every vehicle anew, each a new
    // record: only rows drawn before or after it are drawn again, each once.
    it.each<[string, (list: Vehicle[]) => Vehicle[]]>([
      ['the same vehicles', (list) => list],
      ['the last one saved, now first', (list) => [list[499], ...list.slice(0, 499)]],
      ['a clone of the first', (list) => [vehicle('copy', { model: 'Model 0 (copy)' }), ...list]],
      ['one in view deleted', (list) => list.filter((v) => v.id !== 'v200')],
    ])('listed anew with %s, draws only rows in view again', async (_label, change) => {
      automated(true);
      try {
        const { rerender } = render(inMain(vehicles));
        await scrollTo(document.querySelector('main') as HTMLElement, 8000);
        const next = change(vehicles).map((v) => ({ ...v }));
        const idOf = new Map([...vehicles, ...next].map((v) => [`Toyota ${v.model} 2019`, v.id]));
        const drawnIds = () => drawn().map((t) => idOf.get(t!));
        const before = drawnIds();
        // Rows 189 to 220: those in view and the overscan, as drawn in the middle above.
        expect(before.length).toBe(221 - 189);
        delete window.__VORREL_RENDERS__;
        await act(async () => rerender(inMain(next)));
        const onScreen = new Set([...before, ...drawnIds()]);
        // Read afresh: the rerender counts into a new object (the delete above).
        const counts = Object.entries((window.__VORREL_RENDERS__ as RenderCounts | undefined)?.vehicles ?? {});
        // At most one row more than were drawn: the one a change brings into the window.
        expect(counts.length).toBeGreaterThan(0);
        expect(counts.length).toBeLessThanOrEqual(before.length + 1);
        expect(counts.filter(([id, n]) => !onScreen.has(id) || n !== 1)).toEqual([]);
      } finally {
        automated(false);
      }
    });

    it('hands a drawn row its own vehicle', async () => {
      const main = show();
      await scrollTo(main, 8000);
      const row = screen.getAllByRole('row').find((r) => r.textContent?.includes('Model 200 '))!;
      fireEvent.click(within(row).getByRole('button', { name: 'edit' }));
      expect(actions.edit).toHaveBeenCalledWith(vehicles[200]);
    });
  });

  // Every fifth vehicle's name wraps: its row is 60 px where the others are 40.
  describe('with names that wrap', () => {
    const wrapping = vehicles.map((v, i) => (i % 5 === 0 ? { ...v, model: `${v.model} long` } : v));
    beforeEach(() => fakeLayout((tr) => (tr.textContent?.includes(' long') ? 60 : ROW)));
    const names = () => screen.getAllByRole<HTMLTableRowElement>('row').map((r) => r.cells[0].textContent!);
    const rowTop = (text: string) =>
      screen.getAllByRole<HTMLTableRowElement>('row').find((r) => r.cells[0].textContent === text)!.getBoundingClientRect().top;
    const shownName = (i: number) => `Toyota ${wrapping[i].model} 2019`;

    it('keeps the rows in view where the scroll put them as taller rows are drawn above them', async () => {
      const main = show(wrapping);
      await scrollTo(main, 8000);
      // The row at the top of the view, and where it lies.
      const atTop = names().find((t) => rowTop(t) >= 0)!;
      const before = rowTop(atTop);
      // Up by 300 px: rows never drawn come in above, a fifth of them taller than counted.
      await scrollTo(main, 8000 - 300);
      expect(rowTop(atTop)).toBe(before + 300);
    });

    it('draws every row once on the way down, in order, each spacer the room of the rows it stands for', async () => {
      const main = show(wrapping);
      const seen: string[] = [];
      for (let top = 0; top < 500 * 60; top += 400) {
        await scrollTo(main, top);
        for (const t of drawn()) if (!seen.includes(t!)) seen.push(t!);
      }
      expect(seen).toEqual(wrapping.map((_v, i) => shownName(i)));
      // At the end every row has been measured: the spacer above is the rows' own room.
      const first = wrapping.findIndex((_v, i) => drawn()[0] === shownName(i));
      const room = wrapping.slice(0, first).reduce((sum, v) => sum + (v.model.endsWith(' long') ? 60 : ROW), 0);
      expect(spacers()[0]).toBe(room);
    });
  });
});
