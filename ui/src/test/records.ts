// Small records for the screen tests, complete in their JSON forms.
import type { Piston, ShockSetup, Vehicle } from '../types';

export function piston(id: string, name: string, over: Partial<Piston> = {}): Piston {
  return {
    id,
    brand: 'Fox',
    name,
    bore_m: 0.0635,
    shaft_m: 0.0222,
    port_count: 4,
    port_area_total_m2: 1e-4,
    bleed_area_min_m2: 1e-6,
    bleed_area_max_m2: 3e-6,
    seat_radius_m: 0.02,
    calibration_state: 'theoretical',
    calibration: { area_scale: 1, bleed_coeff_scale: 1, discharge_coeff_scale: 1, stack_lift_offset_pa: 0 },
    backing_runs: 0,
    ...over,
  };
}

export function shock(over: Partial<ShockSetup> = {}): ShockSetup {
  return {
    brand: 'King',
    series: 'old series',
    shock_type: 'Coilover',
    bore_m: 0.0508,
    shaft_m: 0.0159,
    stroke_m: 14 * 0.0254,
    piston_id: 'p-king',
    motion_ratio: { Direct: 1.6 },
    spring: { Single: { rate_n_per_m: 300 * (4.4482216152605 / 0.0254) } },
    shocks_per_corner: 1,
    bypass_tubes: [],
    ...over,
  };
}

export function vehicle(id: string, over: Partial<Vehicle> = {}): Vehicle {
  return {
    id,
    make: 'Toyota',
    model: 'Tacoma',
    year: 2019,
    notes: 'kept',
    wheelbase_m: 127 * 0.0254,
    track_front_m: 63 * 0.0254,
    track_rear_m: 63.5 * 0.0254,
    mass: { AxleSplit: { front_axle_kg: 1100, rear_axle_kg: 900, front_unsprung_kg: 80, rear_unsprung_kg: 90 } },
    added_load: [],
    use_case: {
      terrain: { rock_crawl: 1, technical_trail: 1, whoops: 1, high_speed_desert: 1 },
      driving_style: 0.4,
      tire: { diameter_m: 0.9398, pressure_kpa_min: 82.7, pressure_kpa_max: 124.1 },
    },
    ...over,
  };
}
