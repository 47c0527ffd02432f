import { useId } from 'react';
import type { Vehicle } from '../types';
import { vehicleName } from '../records';

interface Props {
  vehicles: readonly Vehicle[];
  // The selected id, or '' for "— select —".
  value: string;
  onSelect: (id: string | null) => void;
}

// The store's vehicle list with a leading empty choice; choosing it clears the selection.
export function VehicleSelect({ vehicles, value, onSelect }: Props) {
  const id = useId();
  return (
    <>
      <label htmlFor={id}>Vehicle</label>
      <select id={id} value={value} onChange={(e) => onSelect(e.target.value === '' ? null : e.target.value)}>
        <option value="">— select —</option>
        {vehicles.map((v) => (
          <option key={v.id} value={v.id}>
            {vehicleName(v)}
          </option>
        ))}
      </select>
    </>
  );
}
