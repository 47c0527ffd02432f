import { describe, expect, it } from 'vitest';
import type { DynoRun, Vehicle } from '../../types';
import { notesText, runCells, setupSheetTitle, vehicleOptionText } from './runCells';

const run = {
  id: 'run-1',
  source: 'laba7_csv',
  vehicle_id: 'veh-1',
  corner: 'RearLeft',
  stack_id: 'stack-lk2-0',
  piston_id: 'king-2.5',
  gas_pressure_pa: 150 * 6894.757293168,
  temperature_c: 21.6,
} as DynoRun;

describe('runCells', () => {
  it('shows a run with its corner label, psi and whole degrees', () => {
    expect(runCells(run)).toEqual({
      corner: 'RL',
      source: 'laba7_csv',
      piston: 'king-2.5',
      gas: '150 psi',
      temp: '22°C',
      stack: 'stack-lk2-0',
    });
  });

  it.each([
    ['no temperature', { temperature_c: null }, { temp: '—' }],
    ['a temperature of exactly 0', { temperature_c: 0 }, { temp: '0°C' }],
    ['below zero', { temperature_c: -3.4 }, { temp: '-3°C' }],
    ['a traced run with an empty piston id', { source: 'image_trace' as const, piston_id: '' }, { source: 'image_trace', piston: '' }],
    ['200 psi of a corner up front', { gas_pressure_pa: 200 * 6894.757293168, corner: 'FrontRight' as const }, { gas: '200 psi', corner: 'FR' }],
    ['a pressure the back end wrote as null', { gas_pressure_pa: null as unknown as number }, { gas: '— psi' }],
  ])('%s', (_label, change, expected) => {
    expect(runCells({ ...run, ...change })).toMatchObject(expected);
  });
});

describe('setup sheet texts', () => {
  const truck = { make: 'Toyota', model: 'Tacoma', year: 2019, notes: '' } as Vehicle;
  it.each([
    ['with a year', truck, 'Toyota Tacoma', 'Setup sheet — Toyota Tacoma 2019', 'No notes.'],
    ['without a year, with notes', { ...truck, year: null, notes: 'Front 2.5 coilovers' }, 'Toyota Tacoma', 'Setup sheet — Toyota Tacoma ', 'Front 2.5 coilovers'],
  ])('%s', (_label, v, option, title, notes) => {
    expect(vehicleOptionText(v)).toBe(option);
    expect(setupSheetTitle(v)).toBe(title);
    expect(notesText(v)).toBe(notes);
  });
});
