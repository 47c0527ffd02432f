import { describe, expect, it } from 'vitest';
import { meanHeight, rowTops, rowWindow, UNMEASURED_ROWS, type RowView, type RowWindow } from './rowWindow';

const even = (count: number, h = 40) => rowTops(Array<number>(count).fill(h));
// 5,000 rows of 40 px, every tenth 60 px (a wrapped name): row i starts at 40 i + 20 ⌊(i + 9) / 10⌋.
const mixedHeights = Array.from({ length: 5000 }, (_, i) => (i % 10 === 0 ? 60 : 40));
const mixed = rowTops(mixedHeights);
const view = (viewTop: number, tops = even(5000), viewHeight = 600): RowView => ({ tops, count: tops.length - 1, viewTop, viewHeight });
const win = (first: number, end: number, tops = even(5000)): RowWindow => ({
  first,
  end,
  before: tops[first],
  after: tops[tops.length - 1] - tops[end],
});

// A 600 px view, two rows drawn beyond each edge.
describe('rowWindow', () => {
  it.each<[string, RowView, RowWindow]>([
    ['at the top: the view and two below', view(0), win(0, 17)],
    ['the list starting lower down, below the header', view(-200), win(0, 12)],
    ['the list starting below the view: the rows next to it', view(-700), win(0, 2)],
    ['scrolled in the middle, a row cut at each edge', view(4020), win(98, 118)],
    ['scrolled to whole rows', view(4000), win(98, 117)],
    ['at the end', view(5000 * 40 - 600), win(4983, 5000)],
    ['scrolled past the end (the page below the list): the rows next to it', view(5000 * 40 + 300), win(4997, 5000)],
    ['fewer rows than the view holds', view(0, even(3)), win(0, 3, even(3))],
    ['no rows', view(0, even(0)), win(0, 0, even(0))],
    ['a view of no height: the rows beyond its edge', view(400, even(5000), 0), win(8, 12)],
    // Row 1000 starts at 40 000 + 20 × 100 = 42 000 px; the view to 42 600 ends in row 1013;
    // the last 600 px start in row 4985 (at 209 380 px of 210 000).
    ['rows of two heights, in the middle', view(42000, mixed), win(998, 1016, mixed)],
    ['rows of two heights, at the end', view(mixed[5000] - 600, mixed), win(4983, 5000, mixed)],
  ])('%s', (_label, input, expected) => {
    expect(rowWindow(input, 2)).toEqual(expected);
  });

  it.each<[string, RowView]>([
    ['no row measured yet', { tops: [], count: 5000, viewTop: 0, viewHeight: 600 }],
    ['no scroller measured (a page without layout)', { ...view(0), viewTop: NaN }],
  ])('draws the first rows while %s', (_label, input) => {
    expect(rowWindow(input, 2)).toEqual({ first: 0, end: UNMEASURED_ROWS, before: 0, after: 0 });
    expect(rowWindow({ tops: [], count: 3, viewTop: 0, viewHeight: 600 }, 2)).toEqual({ first: 0, end: 3, before: 0, after: 0 });
  });

  it('keeps the room of every row: spacers and drawn rows add up to the whole list', () => {
    for (const top of [-1000, 0, 13, 999.5, 123456, 199400, 250000]) {
      const w = rowWindow(view(top, mixed), 8);
      const drawn = mixedHeights.slice(w.first, w.end).reduce((a, b) => a + b, 0);
      expect(w.before + drawn + w.after).toBe(mixed[5000]);
    }
  });

  // A list where one name in seven wraps counts its rows never drawn at the
  // mean, not at the one-line row most rows are.
  it.each([
    ['one-line rows with the odd two-line one', [40, 40, 40, 40, 40, 40, 61], 43],
    ['mostly two-line rows', [62, 62, 40, 62], 56.5],
    ['none', [], 0],
  ])('a row never drawn counts as the mean of %s', (_label, heights, mean) => {
    expect(meanHeight(heights)).toBe(mean);
  });
});
