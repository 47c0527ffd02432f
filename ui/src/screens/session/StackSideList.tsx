import type { StackSetup } from '../../types';
import type { Units } from '../../units';
import { shimLine } from './sessionText';

interface Props {
  title: string;
  stack: StackSetup;
  side: 'compression' | 'rebound';
  units: Units;
}

export function StackSideList({ title, stack, side, units }: Props) {
  return (
    <div style={{ marginBottom: 8 }}>
      <div className="hint" style={{ marginBottom: 2 }}>
        {title}
      </div>
      {stack[side].shims.map((shim, i) => (
        <div key={i} className="mono">
          {shimLine(shim, units)}
        </div>
      ))}
    </div>
  );
}
