import { useId } from 'react';
import type { Piston } from '../types';

interface Props {
  pistons: readonly Piston[];
  value: string;
  onChange: (id: string) => void;
  // What a screen reader calls it, where "Piston" alone is repeated on the screen.
  name?: string;
}

// One option per piston in the store's order (by name), valued by its id.
export function PistonSelect({ pistons, value, onChange, name }: Props) {
  const id = useId();
  return (
    <>
      <label htmlFor={id}>Piston</label>
      <select id={id} aria-label={name} value={value} onChange={(e) => onChange(e.target.value)}>
        {pistons.map((p) => (
          <option key={p.id} value={p.id}>
            {p.name}
          </option>
        ))}
      </select>
    </>
  );
}
