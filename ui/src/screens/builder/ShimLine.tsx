import { NumberInput } from '../../components/NumberInput';
import { OnePressButton } from '../../components/OnePressButton';
import type { Shim, ShimRole } from '../../types';
import type { Units } from '../../units';
import {
  countFromInput,
  removeShimName,
  SHIM_ROLES,
  SHIM_SIZES,
  shimCountName,
  shimFromInput,
  shimRoleName,
  shimShown,
  shimSizeName,
  type Side,
} from './stackEdit';

interface Props {
  side: Side;
  // The line's place in its side, from 0.
  index: number;
  shim: Shim;
  units: Units;
  onChange: (patch: Partial<Shim>) => void;
  onRemove: () => void;
}

// One shim of a side: sizes in the display unit, count, role and removal.
// The entries keep what is typed while focused (the shown value is rounded and
// the count has a floor of 1, which would rewrite the text under the cursor).
export function ShimLine({ side, index, shim, units, onChange, onRemove }: Props) {
  return (
    <div className="stack-line">
      {SHIM_SIZES.map(([label, key, step]) => (
        <NumberInput
          key={key}
          step={step}
          aria-label={shimSizeName(side, index, label, units)}
          value={shimShown(shim[key], units)}
          onText={(t, bad) => onChange({ [key]: shimFromInput(t, units, bad) })}
        />
      ))}
      <NumberInput
        aria-label={shimCountName(side, index)}
        value={shim.count}
        onText={(t, bad) => onChange({ count: countFromInput(t, bad) })}
      />
      <div style={{ display: 'flex', gap: 6 }}>
        <select aria-label={shimRoleName(side, index)} value={shim.role} onChange={(e) => onChange({ role: e.target.value as ShimRole })}>
          {SHIM_ROLES.map((r) => (
            <option key={r} value={r}>
              {r}
            </option>
          ))}
        </select>
        <OnePressButton className="btn ghost" aria-label={removeShimName(side, index)} onClick={onRemove}>
          ✕
        </OnePressButton>
      </div>
    </div>
  );
}
