// One method per native command, with the exact argument keys the back end reads.
import { invokeCommand } from './invoke';
import type {
  CalibrationBackup,
  CalibrationParams,
  Corner,
  CornerTarget,
  DampingCurve,
  DynoRun,
  InventoryRow,
  LoopResult,
  Piston,
  ShimSize,
  ShockSetup,
  StackSetup,
  SuggestedStack,
  TargetConfig,
  Vehicle,
} from './types';

// `config` is always sent: null tells the back end to derive the damping
// targets from the vehicle's use case.
type Config = TargetConfig | null | undefined;

export const api = {
  seedDefaults: () => invokeCommand<null>('seed_defaults', {}),
  listVehicles: () => invokeCommand<Vehicle[]>('list_vehicles', {}),
  getVehicle: (id: string) => invokeCommand<Vehicle | null>('get_vehicle', { id }),
  saveVehicle: (vehicle: Vehicle) => invokeCommand<null>('save_vehicle', { vehicle }),
  deleteVehicle: (id: string) => invokeCommand<null>('delete_vehicle', { id }),
  listPistons: () => invokeCommand<Piston[]>('list_pistons', {}),
  savePiston: (piston: Piston) => invokeCommand<null>('save_piston', { piston }),
  saveShock: (vehicleId: string, corner: Corner, shock: ShockSetup) =>
    invokeCommand<null>('save_shock', { vehicleId, corner, shock }),
  getShock: (vehicleId: string, corner: Corner) =>
    invokeCommand<ShockSetup | null>('get_shock', { vehicleId, corner }),
  computeTarget: (vehicleId: string, corner: Corner, config?: Config) =>
    invokeCommand<CornerTarget>('compute_target', { vehicleId, corner, config: config ?? null }),
  predict: (shock: ShockSetup, pistonId: string, stack: StackSetup) =>
    invokeCommand<DampingCurve>('predict', { shock, pistonId, stack }),
  shimOptions: (pistonId: string) => invokeCommand<ShimSize[]>('shim_options', { pistonId }),
  suggest: (vehicleId: string, corner: Corner, gasPsi: number, config?: Config) =>
    invokeCommand<SuggestedStack>('suggest', { vehicleId, corner, gasPsi, config: config ?? null }),
  importRunAndCorrect: (run: DynoRun, gasPsi: number, stack: StackSetup, config?: Config) =>
    invokeCommand<LoopResult>('import_run_and_correct', {
      run,
      gasPsi,
      stack,
      config: config ?? null,
    }),
  listRuns: (vehicleId: string) => invokeCommand<DynoRun[]>('list_runs', { vehicleId }),
  listInventory: () => invokeCommand<InventoryRow[]>('list_inventory', {}),
  saveInventoryRow: (row: InventoryRow) => invokeCommand<null>('save_inventory_row', { row }),
  exportCalibration: () => invokeCommand<CalibrationBackup>('export_calibration', {}),
  importCalibration: (backup: CalibrationBackup) =>
    invokeCommand<number>('import_calibration', { backup }),
  identityCalibration: () => invokeCommand<CalibrationParams>('identity_calibration', {}),
};

export type Api = typeof api;
