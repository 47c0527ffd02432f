import { describe, expect, it } from 'vitest';
import { rowWindow, UNMEASURED_ROWS, type RowView, type RowWindow } from './rowWindow';

const view = (viewTop: number, count = 5000, viewHeight = 600, rowHeight = 40): RowView => ({ count, rowHeight, viewTop, viewHeight });
const win = (first: number, end: number, count = 5000, rowHeight = 40): RowWindow => ({
  first,
  end,
  before: first * rowHeight,
  after: (count - end) * rowHeight,
});

// 40 px rows in a 600 px view (15 rows), two rows drawn beyond each edge.
describe('rowWindow', () => {
  it.each<[string, RowView, RowWindow]>([
    ['at the top: the view and two below', view(0), win(0, 17)],
    ['the list starting lower down, below the header', view(-200), win(0, 12)],
    ['the list starting below the view: the rows next to it', view(-700), win(0, 2)],
    ['scrolled in the middle, a row cut at each edge', view(4020), win(98, 118)],
    ['scrolled to whole rows', view(4000), win(98, 117)],
    ['at the end', view(5000 * 40 - 600), win(4983, 5000)],
    ['scrolled past the end (the page below the list): the rows next to it', view(5000 * 40 + 300), win(4998, 5000)],
    ['fewer rows than the view holds', view(0, 3), win(0, 3, 3)],
    ['no rows', view(0, 0), win(0, 0, 0)],
    ['a view of no height: the rows beyond its edge', view(400, 5000, 0), win(8, 12)],
  ])('%s', (_label, input, expected) => {
    expect(rowWindow(input, 2)).toEqual(expected);
  });

  it.each<[string, RowView]>([
    ['no row measured yet', { count: 5000, rowHeight: 0, viewTop: 0, viewHeight: 600 }],
    ['no scroller measured (a page without layout)', { count: 5000, rowHeight: 40, viewTop: NaN, viewHeight: 600 }],
  ])('draws the first rows while %s', (_label, input) => {
    expect(rowWindow(input, 2)).toEqual({ first: 0, end: UNMEASURED_ROWS, before: 0, after: 0 });
    expect(rowWindow({ ...input, count: 3 }, 2)).toEqual({ first: 0, end: 3, before: 0, after: 0 });
  });

  it('keeps the room of every row: spacers and drawn rows add up to the whole list', () => {
    for (const top of [-1000, 0, 13, 999.5, 123456, 199400, 250000]) {
      const w = rowWindow(view(top, 5000, 600, 46.5), 8);
      expect(w.before + (w.end - w.first) * 46.5 + w.after).toBeCloseTo(5000 * 46.5, 6);
    }
  });
});
