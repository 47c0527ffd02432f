// A bench figure and how it reads: what it is, in milliseconds, and its
// goal, an upper bound in ms (null when it has none).
export const figure = (what, ms, goal = null) => ({ what, ms, goal });

export const overGoal = (f) => f.goal !== null && !(f.ms < f.goal);

// The figure's value as printed, marked * when over its goal.
export const valueText = (f) => (f && Number.isFinite(f.ms) ? `${f.ms.toFixed(f.ms < 10 ? 2 : 0)}${overGoal(f) ? '*' : ''}` : '-');

// One line for a figure: its value, its goal and whether it is over it.
export function figureLine(f, width = 0) {
  const value = Number.isFinite(f.ms) ? `${f.ms.toFixed(f.ms < 10 ? 2 : 0)} ms` : 'no figure';
  const goal = f.goal === null ? '' : `   goal < ${f.goal} ms${overGoal(f) ? '   OVER' : ''}`;
  return `  ${f.what.padEnd(width)}  ${value.padStart(10)}${goal}`;
}
