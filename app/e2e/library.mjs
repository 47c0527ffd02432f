// A shop's vehicle library for the journeys: thousands of vehicles with four
// shocks each, stored before the app starts by the vorrel-invoke beside the
// app's executable (the same commands the page sends, without a window), and
// the list's rows as the page draws them.
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { CORNERS, coilover, truck } from './garage.mjs';

const MAKES = [
  ['Toyota', 'Tacoma'],
  ['Ford', 'Raptor'],
  ['Jeep', 'Gladiator'],
  ['Chevrolet', 'Colorado ZR2'],
  ['Nissan', 'Frontier Pro-4X'],
  ['Ram', 'TRX'],
];

// The i-th vehicle of a seeded library: a make of the list and a model
// numbered so that every row reads differently.
export function shopVehicle(i) {
  const [make, model] = MAKES[i % MAKES.length];
  return { ...truck(`veh-shop-${String(i).padStart(5, '0')}`, make, `${model} #${i}`), year: 2000 + (i % 25) };
}

const SHOCKS = CORNERS.map((corner) => [corner, coilover(corner.startsWith('Front'))]);

// A library that grows: store(n) adds the vehicles up to n (with their four
// setups each) to one database file, and copyTo(dir) puts a copy of it in an
// app's data directory, so that 100, 1,000 and 5,000 vehicles cost 5,000
// vehicles' seeding in all. Journeys that grow libraries of their own in
// the same work folder name their files apart.
export function growingLibrary(workDir, name = 'library-seed') {
  const invoke = join(dirname(process.env.VORREL_BIN), 'vorrel-invoke');
  const db = join(workDir, `${name}.sqlite`);
  let stored = 0;
  return {
    store(n) {
      const lines = [];
      for (let i = stored; i < n; ++i) {
        const vehicle = shopVehicle(i);
        lines.push(JSON.stringify({ cmd: 'save_vehicle', args: { vehicle } }));
        for (const [corner, shock] of SHOCKS) {
          lines.push(JSON.stringify({ cmd: 'save_shock', args: { vehicleId: vehicle.id, corner, shock } }));
        }
      }
      const out = execFileSync(invoke, ['--db', db], { input: `${lines.join('\n')}\n`, encoding: 'utf8', maxBuffer: 1 << 26, timeout: 600000 });
      const failed = out.split('\n').filter((l) => l !== '' && !l.startsWith('{"ok"'));
      if (failed.length > 0) throw new Error(`seeding failed: ${failed[0]}`);
      stored = n;
    },
    // vorrel-invoke has closed the file, so its log is folded in; a -wal
    // left beside it is copied too.
    copyTo(appDir) {
      for (const suffix of ['', '-wal']) {
        if (existsSync(db + suffix)) copyFileSync(db + suffix, join(appDir, `vorrel.sqlite${suffix}`));
      }
    },
  };
}
