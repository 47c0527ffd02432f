// The command sequences of the vehicle library, each step awaiting the one
// before. A failing step rejects and ends its sequence there; what earlier
// steps stored stays stored (every command stores its own rows).
import type { Refusal } from '../../refusal';
import type { Corner, Piston, ShockSetup, Vehicle } from '../../types';
import { AXLE_TITLE, formEntryName, formToShock, shockEntryName, shockScreenRank, shockToForm, type ShockFormValues } from './shockForm';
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

interface NonFinite {
  path: string;
  value: number;
}

// The dotted path and value of every number in a record that is not
// finite, in the record's order.
function nonFinite(value: unknown, path = ''): NonFinite[] {
  if (typeof value === 'number') return Number.isFinite(value) ? [] : [{ path, value }];
  if (value === null || typeof value !== 'object') return [];
  return Object.entries(value).flatMap(([key, inner]) => nonFinite(inner, path === '' ? key : `${path}.${key}`));
}

// The parts of a plan, in the editor's order from top to bottom; an entry
// is named by its part and its number's path there ("front:stroke_m").
const PARTS = ['vehicle', 'front', 'rear'] as const;
type Part = (typeof PARTS)[number];

// The first of a part's numbers that is not finite, as the editor shows its
// entries: the vehicle's follow the record, a shock form's its own layout.
function firstOnScreen(plan: SavePlan, part: Part): NonFinite | null {
  const hits = nonFinite(plan[part]);
  if (part === 'vehicle') return hits[0] ?? null;
  // Stable: entries of one rank (a tube's) keep the record's order.
  return [...hits].sort((a, b) => shockScreenRank(a.path) - shockScreenRank(b.path))[0] ?? null;
}

const entryName = (part: Part, path: string): string =>
  part === 'vehicle'
    ? (vehicleEntryName(path) ?? path)
    : formEntryName(part === 'front' ? AXLE_TITLE.front : AXLE_TITLE.rear, shockEntryName(path) ?? path);

// Why Save is refused before its first command, or null: the first entry
// on screen whose number is not finite. An entry whose text the browser
// could not read holds NaN: it "is not a number". A readable number that the
// record cannot hold (a spring of 1e308 lbf/in has no finite N/m) is an
// infinity: it "is out of range". JSON carries either as null, which the
// back end refuses, by then with the vehicle row stored without setups.
export function saveRefusalOf(plan: SavePlan): Refusal | null {
  for (const part of PARTS) {
    const hit = firstOnScreen(plan, part);
    if (hit === null) continue;
    const why = Number.isNaN(hit.value) ? 'not a number' : 'out of range';
    return { text: `${entryName(part, hit.path)} is ${why}. Nothing was saved.`, entry: `${part}:${hit.path}` };
  }
  return null;
}

export const saveRefusal = (plan: SavePlan): string | null => saveRefusalOf(plan)?.text ?? null;

// Whether the entry a refusal names now holds a number the record can take:
// a finite one, or none at all (an entry gone from the form, such as the
// direct ratio once the form is switched to the angle).
export function entryReads(plan: SavePlan, entry: string): boolean {
  const at = entry.indexOf(':');
  const part = entry.slice(0, at) as Part;
  const path = entry.slice(at + 1);
  return PARTS.includes(part) && !nonFinite(plan[part]).some((hit) => hit.path === path);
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
