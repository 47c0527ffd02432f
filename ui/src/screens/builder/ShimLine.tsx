import type { Shim, ShimRole } from '../../types';
import type { Units } from '../../units';
import { countFromInput, SHIM_ROLES, shimFromInput, shimShown } from './stackEdit';

interface Props {
  shim: Shim;
  units: Units;
  onChange: (patch: Partial<Shim>) => void;
  onRemove: () => void;
}

// The three sizes in column order, with their entry steps (the same in both unit systems).
const SIZES = [
  ['OD', 'od_m', 0.01],
  ['thk', 'thickness_m', 0.001],
  ['ID', 'id_m', 0.01],
] as const;

// One shim of a side: sizes in the display unit, count, role and removal.
export function ShimLine({ shim, units, onChange, onRemove }: Props) {
  return (
    <div className="stack-line">
      {SIZES.map(([label, key, step]) => (
        <input
          key={key}
          type="number"
          step={step}
          aria-label={label}
          value={shimShown(shim[key], units)}
          onChange={(e) => onChange({ [key]: shimFromInput(e.target.value, units) })}
        />
      ))}
      <input
        type="number"
        aria-label="×"
        value={shim.count}
        onChange={(e) => onChange({ count: countFromInput(e.target.value) })}
      />
      <div style={{ display: 'flex', gap: 6 }}>
        <select aria-label="role" value={shim.role} onChange={(e) => onChange({ role: e.target.value as ShimRole })}>
          {SHIM_ROLES.map((r) => (
            <option key={r} value={r}>
              {r}
            </option>
          ))}
        </select>
        <button className="btn ghost" onClick={onRemove}>
          ✕
        </button>
      </div>
    </div>
  );
}
