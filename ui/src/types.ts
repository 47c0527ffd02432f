// JSON forms of the records exchanged with the native side. Every quantity is
// SI unless its key names another unit; keys are the stored record keys.

export type Corner = 'FrontLeft' | 'FrontRight' | 'RearLeft' | 'RearRight';
export type Brand = 'Fox' | 'King';
export type ShockType = 'Coilover' | 'SmoothBody' | 'InternalBypass' | 'ExternalBypass' | 'AirBump';
export type CalibrationState = 'theoretical' | 'partially_calibrated' | 'calibrated';
export type ShimRole = 'face' | 'crossover' | 'clamp' | 'pivot' | 'spacer';
export type DynoSource = 'laba7_csv' | 'image_trace';
export type SpringFit = 'Ok' | 'TooSoft' | 'TooStiff';
export type Direction = 'Under' | 'OnTarget' | 'Over';
export type Zone = 'LowSpeedComp' | 'HighSpeedComp' | 'LowSpeedRebound' | 'HighSpeedRebound';

export interface CornerMass {
  total_kg: number;
  unsprung_kg: number;
}

export type MassEntry =
  | {
      AxleSplit: {
        front_axle_kg: number;
        rear_axle_kg: number;
        front_unsprung_kg: number;
        rear_unsprung_kg: number;
      };
    }
  | { PerCorner: CornerMass[] };

export interface AddedLoadItem {
  name: string;
  mass_kg: number;
  position_fraction: number;
  lateral_bias: number;
}

export interface TerrainMix {
  rock_crawl: number;
  technical_trail: number;
  whoops: number;
  high_speed_desert: number;
}

export interface Tire {
  diameter_m: number;
  pressure_kpa_min: number;
  pressure_kpa_max: number;
}

export interface UseCase {
  terrain: TerrainMix;
  driving_style: number;
  tire: Tire;
}

export interface Vehicle {
  id: string;
  make: string;
  model: string;
  year: number | null;
  notes: string;
  wheelbase_m: number;
  track_front_m: number;
  track_rear_m: number;
  mass: MassEntry;
  added_load: AddedLoadItem[];
  use_case: UseCase;
}

export type MotionRatioInput =
  | { Direct: number }
  | { Angle: { wheel_to_shock_geom: number; mount_angle_deg: number } };

export type SpringConfig =
  | { Single: { rate_n_per_m: number } }
  | { DualRate: { soft_n_per_m: number; stiff_n_per_m: number; crossover_travel_m: number } }
  | { Triple: { rates_n_per_m: number[]; crossover_travel_m: number[] } };

export interface BypassTube {
  on_compression: boolean;
  area_m2: number;
  open_from_fraction: number;
  open_to_fraction: number;
}

export interface ShockSetup {
  brand: Brand;
  series: string;
  shock_type: ShockType;
  bore_m: number;
  shaft_m: number;
  stroke_m: number;
  piston_id: string;
  motion_ratio: MotionRatioInput;
  spring: SpringConfig;
  shocks_per_corner: number;
  bypass_tubes: BypassTube[];
}

export interface CalibrationParams {
  area_scale: number;
  bleed_coeff_scale: number;
  discharge_coeff_scale: number;
  stack_lift_offset_pa: number;
}

export interface Piston {
  id: string;
  brand: Brand;
  name: string;
  bore_m: number;
  shaft_m: number;
  port_count: number;
  port_area_total_m2: number;
  bleed_area_min_m2: number;
  bleed_area_max_m2: number;
  seat_radius_m: number;
  calibration_state: CalibrationState;
  calibration: CalibrationParams;
  backing_runs: number;
}

export interface Shim {
  od_m: number;
  id_m: number;
  thickness_m: number;
  count: number;
  role: ShimRole;
}

export interface ShimStack {
  shims: Shim[];
}

export interface StackSetup {
  id: string;
  compression: ShimStack;
  rebound: ShimStack;
  bleed_area_m2: number;
  gas_pressure_pa: number;
  crossover_gap_m: number;
}

export interface ShimSize {
  od_m: number;
  id_m: number;
  thickness_m: number;
}

export interface VelocityGrid {
  points_mps: number[];
}

export interface ZoneBoundaries {
  low_speed_max_mps: number;
  knee_mps: number;
  reb_low_speed_max_mps: number;
  reb_knee_mps: number;
}

export interface DampingCurve {
  grid: VelocityGrid;
  compression_n: number[];
  rebound_n: number[];
  zones: ZoneBoundaries;
}

export interface DynoSample {
  time_s: number;
  position_m: number;
  velocity_mps: number;
  force_n: number;
}

export interface DynoRun {
  id: string;
  source: DynoSource;
  vehicle_id: string;
  corner: Corner;
  stack_id: string;
  piston_id: string;
  gas_pressure_pa: number;
  temperature_c: number | null;
  samples: DynoSample[];
  curve: DampingCurve;
}

export interface TargetConfig {
  zeta_comp: number;
  zeta_rebound: number;
  freq_band_hz: [number, number];
}

// Numbers that are not finite arrive as null.
export interface CornerTarget {
  sprung_kg: number | null;
  wheel_rate_n_per_m: number | null;
  natural_freq_hz: number | null;
  critical_damping_wheel: number | null;
  shaft_damping_comp: number | null;
  shaft_damping_rebound: number | null;
  spring_fit: SpringFit;
  preload_force_n: number | null;
  static_shock_sag_m: number | null;
  ride_height_m: number | null;
  target_curve: DampingCurve;
}

export interface WorstRegion {
  velocity_mps: number;
  is_compression: boolean;
  delta_n: number;
  relative: number;
}

export interface SuggestedStack {
  stack: StackSetup;
  predicted: DampingCurve;
  rms_n: number | null;
  worst_regions: WorstRegion[];
}

export interface ZoneFinding {
  zone: Zone;
  mean_delta_n: number | null;
  mean_relative: number | null;
  direction: Direction;
  recommendation: string;
}

export interface CorrectionAdvice {
  findings: ZoneFinding[];
  on_target: boolean;
}

export interface LoopResult {
  measured: DampingCurve;
  target: DampingCurve;
  predicted_before: DampingCurve;
  calibration_relative_residual: number | null;
  calibration_state: CalibrationState;
  advice: CorrectionAdvice;
  suggestion: SuggestedStack;
}

export interface InventoryRow {
  id: string;
  brand: string;
  od_mm: number;
  id_mm: number;
  thickness_mm: number;
  verified: boolean;
}

export interface CalibrationBackup {
  version: number;
  // Stored piston records, carried as the export wrote them; the import reads
  // each as a piston and stores the document whole or refuses it whole.
  pistons: unknown[];
}

// The screens of the navigation list, in the store's `screen`. Kept here, not
// beside the screen table: the store must not import the screens, which
// import the store.
export type ScreenId = 'session' | 'vehicles' | 'pistons' | 'builder' | 'history';
