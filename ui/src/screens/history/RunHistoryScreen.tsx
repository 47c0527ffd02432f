import { useEffect, useState } from 'react';
import { api } from '../../api';
import { TableHead } from '../../components/TableHead';
import { VehicleSelect } from '../../components/VehicleSelect';
import { useAppStore } from '../../store';
import type { DynoRun } from '../../types';
import { RunRow } from './RunRow';
import { notesText, setupSheetTitle } from './runCells';

const HEADERS = ['Corner', 'Source', 'Piston', 'Gas', 'Temp', 'Stack'];

export function RunHistoryScreen() {
  const vehicles = useAppStore((s) => s.vehicles);
  const selectedVehicleId = useAppStore((s) => s.selectedVehicleId);
  const selectVehicle = useAppStore((s) => s.selectVehicle);
  const [runs, setRuns] = useState<DynoRun[]>([]);

  const vehicle = vehicles.find((v) => v.id === selectedVehicleId);

  // Asked for the selected id even when its vehicle is gone from the list.
  // The back end answers in the order asked, so the last answer is the
  // current vehicle's.
  useEffect(() => {
    if (selectedVehicleId == null) {
      setRuns([]);
      return;
    }
    api.listRuns(selectedVehicleId).then(setRuns, (err: unknown) => console.error('list_runs failed', err));
  }, [selectedVehicleId]);

  return (
    <div>
      <div className="spread">
        <div>
          <h1>Run History</h1>
          <p className="sub">Every dyno run for the vehicle, newest first. Print this as the setup sheet.</p>
        </div>
        <div className="field" style={{ minWidth: 220 }}>
          <VehicleSelect vehicles={vehicles} value={vehicle ? vehicle.id : ''} onSelect={selectVehicle} />
        </div>
      </div>
      {vehicle && (
        <div className="panel">
          <div className="spread">
            <h2>{setupSheetTitle(vehicle)}</h2>
            {/* The page prints as shown, sidebar and all. */}
            <button className="btn ghost" onClick={() => window.print()}>
              Print / PDF
            </button>
          </div>
          <div className="hint">{notesText(vehicle)}</div>
        </div>
      )}
      <div className="panel">
        <table>
          <TableHead headers={HEADERS} />
          <tbody>
            {runs.length > 0 ? (
              runs.map((run) => <RunRow key={run.id} run={run} />)
            ) : (
              <tr>
                <td className="hint" colSpan={HEADERS.length}>
                  No runs logged for this vehicle.
                </td>
              </tr>
            )}
          </tbody>
        </table>
      </div>
    </div>
  );
}
