import type { Shim, ShimRole } from '../../types';
import type { Units } from '../../units';
import { countFromInput, SHIM_ROLES, shimFromInput, shimShown } from './stackEdit';

interface Props {
  shim: Shim;
  units: Units;
  onChange: (patch: Partial<Shim>) => void;
  onRemove: () => void;
}

// One shim of a side: sizes in the display unit, count, role and removal.
export function ShimLine({ shim, units, onChange, onRemove }: Props) {
  return (
    <div className="stack-line">
      <input
        type="number"
        step={0.01}
        aria-label="OD"
        value={shimShown(shim.od_m, units)}
        onChange={(e) => onChange({ od_m: shimFromInput(e.target.value, units) })}
      />
      <input
        type="number"
        step={0.001}
        aria-label="thk"
        value={shimShown(shim.thickness_m, units)}
        onChange={(e) => onChange({ thickness_m: shimFromInput(e.target.value, units) })}
      />
      <input
        type="number"
        step={0.01}
        aria-label="ID"
        value={shimShown(shim.id_m, units)}
        onChange={(e) => onChange({ id_m: shimFromInput(e.target.value, units) })}
      />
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
