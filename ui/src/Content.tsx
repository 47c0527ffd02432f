import { ReloadNotice } from './components/ReloadNotice';
import { ScreenBoundary } from './components/ScreenBoundary';
import { SCREENS } from './screens';
import { useAppStore } from './store';

// Only the current screen is mounted, so switching discards the old screen's
// own state, and a screen that failed to draw gets a fresh boundary; its own
// entry chosen again tries it again.
export function Content() {
  const ready = useAppStore((s) => s.ready);
  const screen = useAppStore((s) => s.screen);
  const chosen = useAppStore((s) => s.screenChosen);
  const Screen = SCREENS.find((entry) => entry.id === screen)?.component;

  return (
    <main className="content">
      <ReloadNotice />
      {!ready ? (
        <div className="loading">Loading core…</div>
      ) : Screen ? (
        <ScreenBoundary key={screen} retry={chosen}>
          <Screen />
        </ScreenBoundary>
      ) : null}
    </main>
  );
}
