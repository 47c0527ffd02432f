import { SCREENS } from './screens';
import { useAppStore } from './store';

// Only the current screen is mounted, so switching discards the old screen's own state.
export function Content() {
  const ready = useAppStore((s) => s.ready);
  const screen = useAppStore((s) => s.screen);
  const Screen = SCREENS.find((entry) => entry.id === screen)?.component;

  return (
    <main className="content">
      {!ready ? <div className="loading">Loading core…</div> : Screen ? <Screen /> : null}
    </main>
  );
}
