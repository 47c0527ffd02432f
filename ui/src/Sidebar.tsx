import { SCREENS } from './screens';
import { useAppStore } from './store';
import type { Units } from './units';

const UNIT_SYSTEMS: readonly Units[] = ['imperial', 'metric'];

// The current screen and unit system are told by more than their colour:
// the screen's entry is the current page, the unit's button is pressed.
export function Sidebar() {
  const screen = useAppStore((s) => s.screen);
  const units = useAppStore((s) => s.units);
  const setScreen = useAppStore((s) => s.setScreen);
  const setUnits = useAppStore((s) => s.setUnits);

  return (
    <aside className="sidebar">
      <div className="brand">
        <span className="brand-mark">◈</span> Vorrel
      </div>
      <nav>
        {SCREENS.map((entry) => (
          <button
            key={entry.id}
            className={entry.id === screen ? 'nav active' : 'nav'}
            aria-current={entry.id === screen ? 'page' : undefined}
            onClick={() => setScreen(entry.id)}
          >
            {entry.label}
          </button>
        ))}
      </nav>
      <div className="sidebar-foot">
        <div className="unit-toggle">
          {UNIT_SYSTEMS.map((system) => (
            <button
              key={system}
              className={system === units ? 'u active' : 'u'}
              aria-pressed={system === units}
              onClick={() => setUnits(system)}
            >
              {system}
            </button>
          ))}
        </div>
        <div className="dyno-tag">dyno = ground truth</div>
      </div>
    </aside>
  );
}
