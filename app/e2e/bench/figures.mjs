// A bench figure and how it reads: what it is, in milliseconds, and its
// goal, an upper bound in ms (null when it has none).
export const figure = (what, ms, goal = null) => ({ what, ms, goal });

export const overGoal = (f) => f.goal !== null && !(f.ms < f.goal);

// Milliseconds with the digits that mean something at their size.
const msText = (ms) => ms.toFixed(ms < 1 ? 2 : ms < 10 ? 1 : 0);

// The figure's value in a column, marked * when over its goal.
export const valueText = (f) => (f && Number.isFinite(f.ms) ? `${msText(f.ms)}${overGoal(f) ? '*' : ''}` : '-');

// One line for a figure: its value, its goal and whether it is over it.
export function figureLine(f, width = 0) {
  const value = Number.isFinite(f.ms) ? `${msText(f.ms)} ms` : 'no figure';
  const goal = f.goal === null ? '' : `   goal < ${f.goal} ms${overGoal(f) ? '   OVER' : ''}`;
  return `  ${f.what.padEnd(width)}  ${value.padStart(10)}${goal}`;
}

// A report's heading: its title and the load it was taken under.
export const heading = (report) => `${report.title} (load ${report.load_average_1min})`;
