// The command sequences of the vehicle library, each step awaiting the one
// before. A failing step rejects and ends its sequence there; what earlier
// steps stored stays stored (every command stores its own rows).
import type { Corner, Piston, ShockSetup, Vehicle } from '../../types';
import { AXLE_TITLE, formToShock, shockEntryName, shockToForm, type ShockFormValues } from './shockForm';
import { cloneVehicle, vehicleEntryName } from './vehicleForm';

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

// The dotted path of the first number in a record that is not finite, or null.
export function firstNonFinite(value: unknown, path = ''): string | null {
  if (typeof value === 'number') return Number.isFinite(value) ? null : path;
  if (value !== null && typeof value === 'object') {
    for (const [key, inner] of Object.entries(value)) {
      const hit = firstNonFinite(inner, path === '' ? key : `${path}.${key}`);
      if (hit !== null) return hit;
    }
  }
  return null;
}

// The editor's name for the first entry whose number is not finite, or null.
// JSON carries an infinity (a spring of 1e308 lbf/in in N/m) as null, which
// the back end refuses: by then the vehicle row would be stored without setups.
export function outOfRangeEntry(plan: SavePlan): string | null {
  const inVehicle = firstNonFinite(plan.vehicle);
  if (inVehicle !== null) return vehicleEntryName(inVehicle) ?? inVehicle;
  for (const [title, setup] of [
    [AXLE_TITLE.front, plan.front],
    [AXLE_TITLE.rear, plan.rear],
  ] as const) {
    const inSetup = firstNonFinite(setup);
    if (inSetup !== null) return `${title}: ${shockEntryName(inSetup) ?? inSetup}`;
  }
  return null;
}

export const outOfRangeMessage = (entry: string): string => `${entry} is out of range. Nothing was saved.`;

// Refused before the first command when a number is out of range, with the
// message as the rejection, as a command's own failure would be.
export async function runSave(cmd: LibraryCommands, plan: SavePlan): Promise<void> {
  const outOfRange = outOfRangeEntry(plan);
  if (outOfRange !== null) throw outOfRangeMessage(outOfRange);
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
