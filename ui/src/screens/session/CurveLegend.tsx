const ENTRIES = [
  ['target', 'var(--target)'],
  ['suggested (predicted)', 'var(--suggested)'],
  ['measured', 'var(--measured)'],
] as const;

export function CurveLegend() {
  return (
    <div className="row" style={{ marginTop: 6 }}>
      {ENTRIES.map(([text, color]) => (
        <span key={text} className="hint">
          <span className="legend-dot" style={{ background: color }} />
          {text}
        </span>
      ))}
    </div>
  );
}
