// What the run table and the setup sheet show of a vehicle and its runs.
import type { DynoRun, Vehicle } from '../../types';
import { CORNER_LABEL, formatNumber, paToPsi } from '../../units';

export interface RunCells {
  corner: string;
  source: string;
  piston: string;
  gas: string;
  temp: string;
  stack: string;
}

// The back end writes a non-finite figure as null, which arithmetic would
// quietly read as 0; it must show as a dash instead.
const psiOf = (pa: number | null): number => (typeof pa === 'number' ? paToPsi(pa) : Number.NaN);

export function runCells(run: DynoRun): RunCells {
  return {
    corner: CORNER_LABEL[run.corner] ?? '',
    source: run.source,
    piston: run.piston_id,
    gas: `${formatNumber(psiOf(run.gas_pressure_pa), 0)} psi`,
    temp: run.temperature_c == null ? '—' : `${formatNumber(run.temperature_c, 0)}°C`,
    stack: run.stack_id,
  };
}

export const vehicleOptionText = (v: Vehicle): string => `${v.make} ${v.model}`;

export const setupSheetTitle = (v: Vehicle): string => `Setup sheet — ${v.make} ${v.model} ${v.year ?? ''}`;

export const notesText = (v: Vehicle): string => v.notes || 'No notes.';
