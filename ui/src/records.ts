// Readings of the store's record lists that several screens share.
import type { Piston, Vehicle } from './types';

// The piston with that id, or the first of the list when none has it: what a
// piston select shows and what a setup is built from.
export const pistonOrFirst = (pistons: readonly Piston[], id: string): Piston | null =>
  pistons.find((p) => p.id === id) ?? pistons[0] ?? null;

// A vehicle as its select options name it: make, a space, model.
export const vehicleName = (v: Pick<Vehicle, 'make' | 'model'>): string => `${v.make} ${v.model}`;
