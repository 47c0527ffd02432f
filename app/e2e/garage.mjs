// The trucks the session journeys tune: records in their JSON forms, stored
// through the page's bridge the way the Vehicles screen stores them, then
// the page loaded again so its start-up lists them.
import assert from 'node:assert/strict';
import { invokeInPage } from './harness.mjs';
import { waitFor } from './webdriver.mjs';

export const IN = 0.0254;
export const N_PER_LBF = 4.4482216152605;
export const PA_PER_PSI = 6894.757293168;
export const LBF_IN = N_PER_LBF / IN;

export const CORNERS = ['FrontLeft', 'FrontRight', 'RearLeft', 'RearRight'];

// What a tuner copies off the dyno sheet: in/s, compression lbf, rebound lbf.
export const DYNO_ROWS = [
  'velocity_ips, comp_lbf, reb_lbf',
  '1, 130, 10',
  '2, 190, 95',
  '3, 240, 190',
  '5, 330, 370',
  '8, 440, 610',
  '12, 560, 880',
  '16, 670, 1130',
  '20, 770, 1350',
].join('\n');

export function truck(id, make, model) {
  return {
    id,
    make,
    model,
    year: 2021,
    notes: '',
    wheelbase_m: 127.4 * IN,
    track_front_m: 63.5 * IN,
    track_rear_m: 63.5 * IN,
    mass: { AxleSplit: { front_axle_kg: 1150, rear_axle_kg: 1000, front_unsprung_kg: 95, rear_unsprung_kg: 110 } },
    added_load: [],
    use_case: {
      terrain: { rock_crawl: 1, technical_trail: 1, whoops: 1, high_speed_desert: 1 },
      driving_style: 0.4,
      tire: { diameter_m: 34 * IN, pressure_kpa_min: 82.7, pressure_kpa_max: 124.1 },
    },
  };
}

export function coilover(front) {
  return {
    brand: 'King',
    series: '2.5 coilover',
    shock_type: 'Coilover',
    bore_m: 0.0635,
    shaft_m: 0.875 * IN,
    stroke_m: (front ? 12 : 14) * IN,
    piston_id: 'king-2.5',
    motion_ratio: { Direct: front ? 1.6 : 1.3 },
    spring: { Single: { rate_n_per_m: (front ? 450 : 250) * LBF_IN } },
    shocks_per_corner: 1,
    bypass_tubes: [],
  };
}

// The value of a bridge answer that must have succeeded.
export async function ok(p) {
  const r = await p;
  assert.equal(r.ok, true, JSON.stringify(r));
  return r.value;
}

// Seeds the pistons and stores each truck with a coilover on the corners
// given (the last truck stored lists first), then reloads the page.
export async function storeTrucks(session, trucks) {
  await waitFor('start-up', async () => (await session.findAll('main.content .loading')).length === 0);
  await ok(invokeInPage(session, 'seed_defaults'));
  for (const { vehicle, corners = CORNERS } of trucks) {
    await ok(invokeInPage(session, 'save_vehicle', { vehicle }));
    for (const corner of corners) {
      await ok(invokeInPage(session, 'save_shock', { vehicleId: vehicle.id, corner, shock: coilover(corner.startsWith('Front')) }));
    }
  }
  await session.cmd('POST', '/refresh', {});
  await waitFor('start-up after reload', async () =>
    session.execute('return !!document.querySelector("main.content h1") && !document.querySelector("main.content .loading")'));
}
