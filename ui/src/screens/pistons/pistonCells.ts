// What one row of the piston table shows. Bore and shaft are always in
// inches: pistons are sold and compared by their inch sizes.
import type { CalibrationState, Piston } from '../../types';
import { formatNumber, mToIn } from '../../units';

export const CALIBRATION_STATE_LABEL: Readonly<Record<CalibrationState, string>> = {
  theoretical: 'theoretical',
  partially_calibrated: 'partially calibrated',
  calibrated: 'calibrated',
};

export interface PistonCells {
  name: string;
  brand: string;
  bore: string;
  shaft: string;
  ports: number;
  // The badge's second class is the state itself; the stylesheet colours it.
  badgeClass: string;
  badgeText: string;
  runs: number;
  area: string;
  bleed: string;
  cd: string;
  liftOffset: string;
}

// A non-finite figure arrives as null, which arithmetic would read as 0.
const scaled = (value: number, convert: (v: number) => number): number =>
  typeof value === 'number' ? convert(value) : Number.NaN;

export function pistonCells(p: Piston): PistonCells {
  const c = p.calibration;
  return {
    name: p.name,
    brand: p.brand,
    bore: `${formatNumber(scaled(p.bore_m, mToIn), 2)}″`,
    shaft: `${formatNumber(scaled(p.shaft_m, mToIn), 3)}″`,
    ports: p.port_count,
    badgeClass: `badge ${p.calibration_state}`,
    badgeText: CALIBRATION_STATE_LABEL[p.calibration_state] ?? p.calibration_state,
    runs: p.backing_runs,
    area: formatNumber(c.area_scale, 2),
    bleed: formatNumber(c.bleed_coeff_scale, 2),
    cd: formatNumber(c.discharge_coeff_scale, 2),
    liftOffset: `${formatNumber(scaled(c.stack_lift_offset_pa, (pa) => pa / 1000), 0)} kPa`,
  };
}
