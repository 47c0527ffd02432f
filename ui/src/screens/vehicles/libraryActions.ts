// The command sequences of the vehicle library, each step awaiting the one
// before. A failing step rejects and ends its sequence there; what earlier
// steps stored stays stored (every command stores its own rows).
import type { Corner, Piston, ShockSetup, Vehicle } from '../../types';
import { formToShock, shockToForm, type ShockFormValues } from './shockForm';
import { cloneVehicle } from './vehicleForm';

export interface LibraryCommands {
  saveVehicle: (vehicle: Vehicle) => Promise<unknown>;
  deleteVehicle: (id: string) => Promise<unknown>;
  getShock: (vehicleId: string, corner: Corner) => Promise<ShockSetup | null>;
  saveShock: (vehicleId: string, corner: Corner, shock: ShockSetup) => Promise<unknown>;
  refreshVehicles: () => Promise<void>;
  selectVehicle: (id: string) => void;
}

export const defaultPistonId = (pistons: readonly Piston[]): string => pistons[0]?.id ?? '';

// Only the left-hand corners are read: one form stands for both corners of an axle.
export async function loadForms(
  cmd: Pick<LibraryCommands, 'getShock'>,
  vehicleId: string,
  pistonId: string,
): Promise<{ front: ShockFormValues; rear: ShockFormValues }> {
  const front = await cmd.getShock(vehicleId, 'FrontLeft');
  const rear = await cmd.getShock(vehicleId, 'RearLeft');
  return { front: shockToForm(front, pistonId), rear: shockToForm(rear, pistonId) };
}

export interface SavePlan {
  vehicle: Vehicle;
  front: ShockSetup;
  rear: ShockSetup;
}

// Both setups are built before anything is sent, so a save that cannot build
// them (no piston stored) stores nothing rather than a vehicle without setups.
export function planSave(
  vehicle: Vehicle,
  front: ShockFormValues,
  rear: ShockFormValues,
  pistons: readonly Piston[],
): SavePlan | null {
  const frontShock = formToShock(front, pistons);
  const rearShock = formToShock(rear, pistons);
  return frontShock && rearShock ? { vehicle, front: frontShock, rear: rearShock } : null;
}

export async function runSave(cmd: LibraryCommands, plan: SavePlan): Promise<void> {
  const id = plan.vehicle.id;
  await cmd.saveVehicle(plan.vehicle);
  await cmd.saveShock(id, 'FrontLeft', plan.front);
  await cmd.saveShock(id, 'FrontRight', plan.front);
  await cmd.saveShock(id, 'RearLeft', plan.rear);
  await cmd.saveShock(id, 'RearRight', plan.rear);
  await cmd.refreshVehicles();
  cmd.selectVehicle(id);
}

export async function runClone(cmd: LibraryCommands, vehicle: Vehicle, nowMs: number): Promise<void> {
  await cmd.saveVehicle(cloneVehicle(vehicle, nowMs));
  await cmd.refreshVehicles();
}

export async function runDelete(cmd: LibraryCommands, id: string): Promise<void> {
  await cmd.deleteVehicle(id);
  await cmd.refreshVehicles();
}
