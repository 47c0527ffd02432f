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

// The dotted path and value of the first number in a record that is not
// finite, or null.
export function firstNonFinite(value: unknown, path = ''): { path: string; value: number } | null {
  if (typeof value === 'number') return Number.isFinite(value) ? null : { path, value };
  if (value !== null && typeof value === 'object') {
    for (const [key, inner] of Object.entries(value)) {
      const hit = firstNonFinite(inner, path === '' ? key : `${path}.${key}`);
      if (hit !== null) return hit;
    }
  }
  return null;
}

// The editor's name for the first entry whose number is not finite, and that
// number; null when every number is finite.
function firstUnsavable(plan: SavePlan): { entry: string; value: number } | null {
  const inVehicle = firstNonFinite(plan.vehicle);
  if (inVehicle !== null) return { entry: vehicleEntryName(inVehicle.path) ?? inVehicle.path, value: inVehicle.value };
  for (const [title, setup] of [
    [AXLE_TITLE.front, plan.front],
    [AXLE_TITLE.rear, plan.rear],
  ] as const) {
    const inSetup = firstNonFinite(setup);
    if (inSetup !== null) return { entry: `${title}: ${shockEntryName(inSetup.path) ?? inSetup.path}`, value: inSetup.value };
  }
  return null;
}

// Why Save is refused before its first command, or null. An entry whose text
// the browser could not read holds NaN: it "is not a number". A readable
// number that the record cannot hold (a spring of 1e308 lbf/in has no finite
// N/m) is an infinity: it "is out of range". JSON carries either as null,
// which the back end refuses, by then with the vehicle row stored without setups.
export function saveRefusal(plan: SavePlan): string | null {
  const hit = firstUnsavable(plan);
  if (hit === null) return null;
  return `${hit.entry} is ${Number.isNaN(hit.value) ? 'not a number' : 'out of range'}. Nothing was saved.`;
}

// Refused with the message as the rejection, as a command's own failure would be.
export async function runSave(cmd: LibraryCommands, plan: SavePlan): Promise<void> {
  const refusal = saveRefusal(plan);
  if (refusal !== null) throw refusal;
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
