import { NumberInput } from '../../components/NumberInput';
import { OnePressButton } from '../../components/OnePressButton';
import type { AddedLoadItem } from '../../types';
import { numberFromInput } from '../../units';
import {
  ADDED_LOAD_NUMBERS,
  ADDED_LOAD_TEXT,
  addedLoadEntryName,
  addedLoadName,
  removeAddedLoadName,
  withItem,
  withItemAdded,
  withItemRemoved,
} from './vehicleForm';

interface Props {
  items: readonly AddedLoadItem[];
  onChange: (items: AddedLoadItem[]) => void;
}

// Values are taken as typed: no range check on the position or the side.
export function AddedLoadEditor({ items, onChange }: Props) {
  const set = (i: number, change: Partial<AddedLoadItem>) => onChange(withItem(items, i, change));
  return (
    <div className="field">
      <div className="spread">
        <h2>Added load (winch, bumper, fuel…)</h2>
        <button type="button" className="btn ghost" onClick={() => onChange(withItemAdded(items))}>
          + item
        </button>
      </div>
      {items.length === 0 && <div className="hint">None. Items distribute onto corners by position + side.</div>}
      {items.map((item, i) => (
        <div className="row" role="group" aria-label={addedLoadName(i)} key={i} style={{ marginTop: 6 }}>
          <input
            type="text"
            placeholder={ADDED_LOAD_TEXT}
            aria-label={addedLoadEntryName(i, ADDED_LOAD_TEXT)}
            style={{ width: 110 }}
            value={item.name}
            onChange={(e) => set(i, { name: e.target.value })}
          />
          {ADDED_LOAD_NUMBERS.map(({ key, title, step }) => (
            <NumberInput
              key={key}
              step={step}
              title={title}
              aria-label={addedLoadEntryName(i, title)}
              style={{ width: 70 }}
              value={item[key]}
              onText={(t, bad) => set(i, { [key]: numberFromInput(t, bad) })}
            />
          ))}
          <OnePressButton
            className="btn ghost"
            aria-label={removeAddedLoadName(i)}
            onClick={() => onChange(withItemRemoved(items, i))}
          >
            ✕
          </OnePressButton>
        </div>
      ))}
    </div>
  );
}
