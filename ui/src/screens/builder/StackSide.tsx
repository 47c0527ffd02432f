import type { Shim } from '../../types';
import type { Units } from '../../units';
import { ShimLine } from './ShimLine';
import { addShimName, COUNT_COLUMN, SHIM_SIZES, shimUnit, type Side } from './stackEdit';

interface Props {
  side: Side;
  shims: readonly Shim[];
  // One per shim, in the same order.
  lineKeys: readonly number[];
  units: Units;
  onAdd: () => void;
  onChange: (index: number, patch: Partial<Shim>) => void;
  onRemove: (index: number) => void;
}

export function StackSide({ side, shims, lineKeys, units, onAdd, onChange, onRemove }: Props) {
  const unit = shimUnit(units);
  return (
    <div className="panel" data-side={side}>
      <div className="spread">
        <h2>{side}</h2>
        <button className="btn ghost" aria-label={addShimName(side)} onClick={onAdd}>
          + shim
        </button>
      </div>
      <div className="stack-line hint">
        {SHIM_SIZES.map(([label]) => (
          <span key={label}>
            {label} ({unit})
          </span>
        ))}
        <span>{COUNT_COLUMN}</span>
        <span>role</span>
      </div>
      {shims.map((shim, i) => (
        <ShimLine
          key={lineKeys[i]}
          side={side}
          index={i}
          shim={shim}
          units={units}
          onChange={(patch) => onChange(i, patch)}
          onRemove={() => onRemove(i)}
        />
      ))}
    </div>
  );
}
