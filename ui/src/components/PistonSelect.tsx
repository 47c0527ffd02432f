import { useId } from 'react';
import type { Piston } from '../types';

interface Props {
  pistons: readonly Piston[];
  value: string;
  onChange: (id: string) => void;
}

// One option per piston in the store's order (by name), valued by its id.
export function PistonSelect({ pistons, value, onChange }: Props) {
  const id = useId();
  return (
    <>
      <label htmlFor={id}>Piston</label>
      <select id={id} value={value} onChange={(e) => onChange(e.target.value)}>
        {pistons.map((p) => (
          <option key={p.id} value={p.id}>
            {p.name}
          </option>
        ))}
      </select>
    </>
  );
}
