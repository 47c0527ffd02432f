import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { UNMEASURED_ROWS } from '../../components/rowWindow';
import type { RenderCounts } from '../../renderCount';
import { automated } from '../../test/automation';
import { vehicle } from '../../test/records';
import type { Vehicle } from '../../types';
import { VehicleList, type RowFailure } from './VehicleList';
import type { RowActions } from './VehicleRow';

const ROW = 40;
const MESSAGE_ROW = 30;
const VIEW = 600;
const LIST_TOP = 100; // the list's first row lies this far below the top of the scroller's content
const vehicles = Array.from({ length: 500 }, (_, i) => vehicle(`v${i}`, { model: `Model ${i}` }));
const actions: RowActions = { edit: vi.fn(), clone: vi.fn(), del: vi.fn() };
const nameOf = (i: number) => `Toyota Model ${i} 2019`;

// A layout for jsdom, which has none: the page's content area shows 600 px,
// every row is 40 px tall (a message beside a row 30 px) and a spacer as
// tall as its style says. The page's own moves of the scroller are counted.
function fakeLayout(rowHeight = (_tr: HTMLTableRowElement) => ROW) {
  const height = (tr: HTMLTableRowElement) =>
    tr.classList.contains('spacer') ? parseFloat(tr.style.height) : tr.classList.contains('row-message') ? MESSAGE_ROW : rowHeight(tr);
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
  // The scroll position as the test sets it, and every move by the page itself.
  let scrolled = 0;
  const moves: number[] = [];
  let byTest = false;
  vi.spyOn(HTMLElement.prototype, 'scrollTop', 'get').mockImplementation(() => scrolled);
  vi.spyOn(HTMLElement.prototype, 'scrollTop', 'set').mockImplementation((v: number) => {
    if (!byTest) moves.push(v);
    scrolled = v;
  });
  const scrollTo = (main: HTMLElement, top: number) =>
    act(() => {
      byTest = true;
      main.scrollTop = top;
      byTest = false;
      fireEvent.scroll(main);
    });
  // The list's height as laid out: its rows and spacers.
  const listHeight = () => [...document.querySelectorAll<HTMLTableRowElement>('tbody > tr')].reduce((sum, tr) => sum + height(tr), 0);
  return { scrollTo, moves, listHeight };
}

function show(list: readonly Vehicle[] = vehicles, failure: RowFailure | null = null) {
  const main = (failure_: RowFailure | null) => (
    <main className="content" style={{ overflowY: 'auto' }}>
      <VehicleList vehicles={list} failure={failure_} actions={actions} />
    </main>
  );
  const { rerender } = render(main(failure));
  return { main: document.querySelector('main') as HTMLElement, fail: (f: RowFailure | null) => rerender(main(f)) };
}

const vehicleRows = () => screen.getAllByRole<HTMLTableRowElement>('row').filter((r) => r.hasAttribute('aria-rowindex'));
const drawn = () => vehicleRows().map((r) => r.cells[0].textContent);
const spacers = () => [...document.querySelectorAll<HTMLTableRowElement>('tr.spacer')].map((tr) => parseFloat(tr.style.height));

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('VehicleList of 500 vehicles', () => {
  it('draws the first rows in order while nothing is laid out, and says which of how many each is', () => {
    show();
    expect(screen.getByRole('heading', { name: 'Vehicles (500)' })).toBeTruthy();
    expect(drawn()).toEqual(vehicles.slice(0, UNMEASURED_ROWS).map((_v, i) => nameOf(i)));
    expect(screen.getByRole('table').getAttribute('aria-rowcount')).toBe('500');
    expect(vehicleRows().map((r) => r.getAttribute('aria-rowindex'))).toEqual(vehicles.slice(0, UNMEASURED_ROWS).map((_v, i) => String(i + 1)));
  });

  it('names each row’s buttons with its vehicle, their texts as they are', () => {
    show([vehicle('a', { make: 'Ford', model: 'Ranger', year: null })]);
    const buttons = within(vehicleRows()[0]).getAllByRole('button');
    expect(buttons.map((b) => [b.textContent, b.getAttribute('aria-label')])).toEqual([
      ['edit', 'edit Ford Ranger'],
      ['clone', 'clone Ford Ranger'],
      ['del', 'del Ford Ranger'],
    ]);
  });

  it('says nothing of rows when it holds none', () => {
    show([]);
    expect(screen.getByRole('table').hasAttribute('aria-rowcount')).toBe(false);
    expect(screen.getByText('No vehicles yet — create one.')).toBeTruthy();
  });

  describe('laid out', () => {
    let layout: ReturnType<typeof fakeLayout>;
    beforeEach(() => (layout = fakeLayout()));

    // Where the content area is scrolled, the rows drawn (by index), and the
    // spacers' heights: the list keeps the room of all 500 rows.
    it.each<[string, number, number, number]>([
      ['at the top, under the header', 0, 0, 21],
      ['in the middle, a row cut at each edge', 8000, 189, 221],
      ['at the end', 100 + 500 * ROW - VIEW, 477, 500],
    ])('%s', async (_label, top, first, end) => {
      const { main } = show();
      await layout.scrollTo(main, top);
      expect(drawn()).toEqual(vehicles.slice(first, end).map((_v, i) => nameOf(first + i)));
      expect(vehicleRows()[0].getAttribute('aria-rowindex')).toBe(String(first + 1));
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
        const inMain = (list: readonly Vehicle[]) => (
          <main className="content" style={{ overflowY: 'auto' }}>
            <VehicleList vehicles={list} failure={null} actions={actions} />
          </main>
        );
        const { rerender } = render(inMain(vehicles));
        await layout.scrollTo(document.querySelector('main') as HTMLElement, 8000);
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
        // Each once, and at most one row more than were drawn: the one a
        // change above the view brings into the window for a moment, before
        // the rows in view are put back where they stood.
        expect(counts.length).toBeGreaterThan(0);
        expect(counts.length).toBeLessThanOrEqual(before.length + 1);
        expect(counts.filter(([, n]) => n !== 1)).toEqual([]);
        expect(counts.filter(([id]) => !onScreen.has(id)).length).toBeLessThanOrEqual(1);
      } finally {
        automated(false);
      }
    });

    it('hands a drawn row its own vehicle', async () => {
      const { main } = show();
      await layout.scrollTo(main, 8000);
      fireEvent.click(screen.getByRole('button', { name: `edit ${nameOf(200)}` }));
      expect(actions.edit).toHaveBeenCalledWith(vehicles[200]);
    });

    it('keeps the row holding the focus drawn while the list scrolls far from it, with its neighbours', async () => {
      const { main } = show();
      await layout.scrollTo(main, 4000);
      const edit = screen.getByRole('button', { name: `edit ${nameOf(100)}` });
      act(() => edit.focus());
      await layout.scrollTo(main, 16000);
      expect(document.activeElement).toBe(edit);
      expect(edit.isConnected).toBe(true);
      expect(drawn().slice(0, 3)).toEqual([nameOf(99), nameOf(100), nameOf(101)]);
      // The list keeps its height around them.
      expect(layout.listHeight()).toBe(500 * ROW);
      // Once the focus leaves the list, the row goes with the others out of view.
      act(() => edit.blur());
      await layout.scrollTo(main, 16040);
      expect(drawn()).not.toContain(nameOf(100));
    });

    it.each<[string, number, 'before' | 'after']>([
      ['in the upper half of the view: below it', 3, 'after'],
      ['in the lower half: above it', 12, 'before'],
    ])('shows a failed clone or delete beside its row, %s', async (_label, row, side) => {
      const { main, fail } = show();
      await layout.scrollTo(main, 0);
      const tr = vehicleRows()[row];
      act(() => fail({ id: vehicles[row].id, text: 'database is locked' }));
      const alert = screen.getByRole('alert');
      expect(alert.textContent).toBe('database is locked');
      const beside = side === 'after' ? tr.nextElementSibling : tr.previousElementSibling;
      expect(beside?.contains(alert)).toBe(true);
      // Measured with its row, the message moves no row drawn above it, and
      // the list keeps its height.
      const above = vehicleRows().slice(0, row).map((r) => r.getBoundingClientRect().top);
      await layout.scrollTo(main, 1);
      expect(vehicleRows().slice(0, row).map((r) => r.getBoundingClientRect().top + 1)).toEqual(above);
      expect(layout.listHeight()).toBe(500 * ROW);
      act(() => fail(null));
      expect(screen.queryByRole('alert')).toBeNull();
    });
  });

  // Every fifth vehicle's name wraps: its row is 60 px where the others are 40.
  describe('with names that wrap', () => {
    const wrapping = vehicles.map((v, i) => (i % 5 === 0 ? { ...v, model: `${v.model} long` } : v));
    let layout: ReturnType<typeof fakeLayout>;
    beforeEach(() => (layout = fakeLayout((tr) => (tr.textContent?.includes(' long') ? 60 : ROW))));
    const rowTop = (text: string) => vehicleRows().find((r) => r.cells[0].textContent === text)!.getBoundingClientRect().top;

    it('never moves the scroller and keeps its height as rows never drawn come in, the rows in view staying where the scroll put them', async () => {
      const { main } = show(wrapping);
      await layout.scrollTo(main, 0);
      const height = layout.listHeight();
      await layout.scrollTo(main, 8000);
      for (const step of [250, -250, -250, 280, -200, -280]) {
        const atTop = drawn().find((t) => rowTop(t!) >= 0)!;
        const before = rowTop(atTop);
        await layout.scrollTo(main, main.scrollTop + step);
        expect(Math.abs(rowTop(atTop) - (before - step))).toBeLessThanOrEqual(2);
        expect(layout.listHeight()).toBe(height);
      }
      expect(layout.moves).toEqual([]);
    });

    it('draws every row once on the way down, in order', async () => {
      const { main } = show(wrapping);
      const seen: string[] = [];
      for (let top = 0; top < 500 * 60; top += 400) {
        await layout.scrollTo(main, top);
        for (const t of drawn()) if (!seen.includes(t!)) seen.push(t!);
      }
      expect(seen).toEqual(wrapping.map((v) => `Toyota ${v.model} 2019`));
      expect(layout.moves).toEqual([]);
    });
  });
});
