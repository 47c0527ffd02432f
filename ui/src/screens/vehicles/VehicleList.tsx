import { ErrorPanel } from '../../components/ErrorPanel';
import { OnePressButton } from '../../components/OnePressButton';
import type { Vehicle } from '../../types';
import { rowMake, rowRest } from './vehicleForm';

interface Props {
  vehicles: readonly Vehicle[];
  // Why the last clone or delete failed; empty when it did not.
  error: string;
  onEdit: (v: Vehicle) => void;
  onClone: (v: Vehicle) => void;
  onDelete: (v: Vehicle) => void;
}

export function VehicleList({ vehicles, error, onEdit, onClone, onDelete }: Props) {
  return (
    <div className="panel">
      <h2>Vehicles ({vehicles.length})</h2>
      <ErrorPanel text={error} />
      <table>
        <tbody>
          {vehicles.length === 0 ? (
            <tr>
              <td className="hint">No vehicles yet — create one.</td>
            </tr>
          ) : (
            vehicles.map((v) => (
              <tr key={v.id}>
                <td>
                  <b>{rowMake(v)}</b>
                  {rowRest(v)}
                </td>
                <td style={{ textAlign: 'right', whiteSpace: 'nowrap' }}>
                  <button type="button" className="btn ghost" onClick={() => onEdit(v)}>
                    edit
                  </button>{' '}
                  <OnePressButton className="btn ghost" onClick={() => onClone(v)}>
                    clone
                  </OnePressButton>{' '}
                  <OnePressButton className="btn ghost" onClick={() => onDelete(v)}>
                    del
                  </OnePressButton>
                </td>
              </tr>
            ))
          )}
        </tbody>
      </table>
    </div>
  );
}
