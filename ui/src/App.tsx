import { useEffect } from 'react';
import { loadChartDrawingAfterPaint } from './components/CurveChart';
import { Content } from './Content';
import { keepInPlace } from './keepInPlace';
import { Sidebar } from './Sidebar';
import { useAppStore } from './store';

export function App() {
  const init = useAppStore((s) => s.init);

  useEffect(() => {
    // No retry and no message in the page: the console is the only trace,
    // and "Loading core…" stays on screen.
    init().catch((err: unknown) => console.error('init failed', err));
    loadChartDrawingAfterPaint();
  }, [init]);

  // Messages coming and going do not move the control last used.
  useEffect(() => keepInPlace(), []);

  return (
    <div className="app">
      <Sidebar />
      <Content />
    </div>
  );
}
