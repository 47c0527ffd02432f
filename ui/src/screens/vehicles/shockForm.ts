// The per-axle shock form: a stored setup turned into the values the form
// edits (spring in lbf/in, stroke in inches, whatever the unit setting), and
// back. Brand, series, bore, shaft and piston id always come from the chosen
// piston record, and the shock type follows from the bypass tubes.
import { pistonOrFirst } from '../../records';
import type { BypassTube, Piston, ShockSetup } from '../../types';
import { inToM, lbfPerInToNPerM, mToIn, nPerMToLbfPerIn, roundTo, shockFromPiston } from '../../units';

export type MrMode = 'direct' | 'angle';

// The form's entries as it names them: labels, and tooltips where an entry has no label.
export const SHOCK_ENTRY = {
  spring: 'Spring (lbf/in)',
  stroke: 'Stroke (in)',
  shocksPerCorner: 'Shocks / corner',
  motionRatio: 'Motion ratio',
  mrMode: 'Motion ratio mode',
  geomBase: 'base wheel/shock geometry',
  mountAngle: 'mount angle (deg)',
  tubeArea: 'area mm²',
  openFrom: 'open from (frac)',
  openTo: 'open to (frac)',
  tubeSide: 'comp/reb',
} as const;

const TUBE_ENTRY: Record<string, string> = {
  area_m2: SHOCK_ENTRY.tubeArea,
  open_from_fraction: SHOCK_ENTRY.openFrom,
  open_to_fraction: SHOCK_ENTRY.openTo,
};

// The headings of the editor's two forms.
export const AXLE_TITLE = { front: 'Front shocks', rear: 'Rear shocks' } as const;

// Names of the form's entries, as a refused Save and a screen reader give
// them: the two forms repeat every label, so each name starts with the
// form's title, and a tube's entries, named by tooltips alone on screen,
// with the tube.
export const formEntryName = (title: string, entry: string): string => `${title}: ${entry}`;
export const tubeName = (index: number): string => `Bypass tube ${index + 1}`;
export const tubeEntryName = (index: number, entry: string): string => `${tubeName(index)}: ${entry}`;
export const angleEntryName = (entry: string): string => `${SHOCK_ENTRY.motionRatio}, ${entry}`;
// The buttons say what they add or remove, and for which form.
export const addTubeName = (title: string): string => `+ tube (${title})`;
export const removeTubeName = (title: string, index: number): string => `remove ${tubeName(index).toLowerCase()} (${title})`;

// The form's name for the entry behind a number of the setup it builds, by
// its dotted path; bore and shaft come with the chosen piston.
export function shockEntryName(path: string): string | null {
  const tube = /^bypass_tubes\.(\d+)\.(\w+)$/.exec(path);
  if (tube) {
    const title = TUBE_ENTRY[tube[2]];
    return title ? tubeEntryName(Number(tube[1]), title) : null;
  }
  if (path.startsWith('spring.')) return SHOCK_ENTRY.spring;
  const names: Record<string, string> = {
    stroke_m: SHOCK_ENTRY.stroke,
    shocks_per_corner: SHOCK_ENTRY.shocksPerCorner,
    'motion_ratio.Direct': SHOCK_ENTRY.motionRatio,
    'motion_ratio.Angle.wheel_to_shock_geom': angleEntryName(SHOCK_ENTRY.geomBase),
    'motion_ratio.Angle.mount_angle_deg': angleEntryName(SHOCK_ENTRY.mountAngle),
    bore_m: 'Piston',
    shaft_m: 'Piston',
  };
  return names[path] ?? null;
}

// Where a number of the setup comes on the form, by the first key of its
// path: the chosen piston's sizes, the spring and the stroke side by side
// above the shocks per corner, the motion ratio, then the tubes, each
// tube's entries in the record's order.
const SCREEN_ORDER = ['bore_m', 'shaft_m', 'spring', 'stroke_m', 'shocks_per_corner', 'motion_ratio', 'bypass_tubes'];
export function shockScreenRank(path: string): number {
  const rank = SCREEN_ORDER.indexOf(path.split('.')[0]);
  return rank < 0 ? SCREEN_ORDER.length : rank;
}

export interface ShockFormValues {
  pistonId: string;
  mrMode: MrMode;
  // Both motion-ratio inputs live in the form at once; only the current mode's is written.
  motionRatio: number;
  geomBase: number;
  mountAngleDeg: number;
  springLbfIn: number;
  strokeIn: number;
  shocksPerCorner: number;
  bypass: BypassTube[];
}

const DEFAULT_RATIO = 1.5;
const DEFAULT_GEOM = 1;
const DEFAULT_ANGLE_DEG = 20;

export function shockToForm(stored: ShockSetup | null | undefined, defaultPistonId: string): ShockFormValues {
  if (!stored) {
    return {
      pistonId: defaultPistonId,
      mrMode: 'direct',
      motionRatio: DEFAULT_RATIO,
      geomBase: DEFAULT_GEOM,
      mountAngleDeg: DEFAULT_ANGLE_DEG,
      springLbfIn: 250,
      strokeIn: 12,
      shocksPerCorner: 1,
      bypass: [],
    };
  }
  const mr = stored.motion_ratio;
  const angle = 'Angle' in mr ? mr.Angle : null;
  // The form edits a single-rate spring only; other kinds show as 0 until typed over.
  const single = 'Single' in stored.spring ? stored.spring.Single : null;
  return {
    pistonId: stored.piston_id,
    mrMode: angle ? 'angle' : 'direct',
    motionRatio: 'Direct' in mr ? mr.Direct : DEFAULT_RATIO,
    geomBase: angle ? angle.wheel_to_shock_geom : DEFAULT_GEOM,
    mountAngleDeg: angle ? angle.mount_angle_deg : DEFAULT_ANGLE_DEG,
    springLbfIn: single ? roundTo(nPerMToLbfPerIn(single.rate_n_per_m), 0) : 0,
    strokeIn: roundTo(mToIn(stored.stroke_m), 0),
    shocksPerCorner: stored.shocks_per_corner,
    bypass: stored.bypass_tubes.map((t) => ({ ...t })),
  };
}

// Built on the chosen piston, or the first one when no stored piston has the
// form's id; null when there is no piston to build a setup from.
export function formToShock(form: ShockFormValues, pistons: readonly Piston[]): ShockSetup | null {
  const piston = pistonOrFirst(pistons, form.pistonId);
  if (!piston) return null;
  return {
    ...shockFromPiston(piston),
    shock_type: form.bypass.length > 0 ? 'InternalBypass' : 'Coilover',
    stroke_m: inToM(form.strokeIn),
    motion_ratio:
      form.mrMode === 'angle'
        ? { Angle: { wheel_to_shock_geom: form.geomBase, mount_angle_deg: form.mountAngleDeg } }
        : { Direct: form.motionRatio },
    spring: { Single: { rate_n_per_m: lbfPerInToNPerM(form.springLbfIn) } },
    shocks_per_corner: form.shocksPerCorner,
    bypass_tubes: form.bypass.map((t) => ({ ...t })),
  };
}

// The same ratio the back end derives from the angle form.
export function effectiveMotionRatio(form: ShockFormValues): number {
  return form.mrMode === 'angle'
    ? form.geomBase / Math.cos((form.mountAngleDeg * Math.PI) / 180)
    : form.motionRatio;
}

export function newTube(): BypassTube {
  return { on_compression: true, area_m2: 4e-6, open_from_fraction: 0.2, open_to_fraction: 0.8 };
}

// Tube areas are edited in mm².
export const tubeAreaMm2 = (areaM2: number): number => roundTo(areaM2 * 1_000_000, 2);
export const tubeAreaM2 = (mm2: number): number => mm2 / 1_000_000;

export function withTube(form: ShockFormValues, index: number, change: Partial<BypassTube>): ShockFormValues {
  return { ...form, bypass: form.bypass.map((t, i) => (i === index ? { ...t, ...change } : t)) };
}

export function withTubeAdded(form: ShockFormValues): ShockFormValues {
  return { ...form, bypass: [...form.bypass, newTube()] };
}

export function withTubeRemoved(form: ShockFormValues, index: number): ShockFormValues {
  return { ...form, bypass: form.bypass.filter((_, i) => i !== index) };
}
