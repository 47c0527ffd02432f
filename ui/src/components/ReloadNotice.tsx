import { useState } from 'react';
import { useAppStore } from '../store';
import { RELOAD_NOTICE, loadedAgain } from '../reloadNotice';

// Above the first screen of a page loaded again after its web process
// ended, until another screen is chosen: that it stopped, and that what was
// not saved is gone. A start says nothing.
export function ReloadNotice() {
  const [shown] = useState(() => loadedAgain(window.location.search));
  const chosen = useAppStore((s) => s.screenChosen);
  const [at] = useState(chosen);
  if (!shown || chosen !== at) return null;
  return (
    <div className="panel" role="alert" style={{ color: 'var(--suggested)' }}>
      {RELOAD_NOTICE}
    </div>
  );
}
