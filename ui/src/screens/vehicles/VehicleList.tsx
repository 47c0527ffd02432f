import { memo, useMemo } from 'react';
import { useRowWindow } from '../../components/useRowWindow';
import type { Vehicle } from '../../types';
import { VehicleRow, type RowActions } from './VehicleRow';

// Why a clone or delete failed, and of which vehicle.
export interface RowFailure {
  id: string;
  text: string;
}

interface Props {
  vehicles: readonly Vehicle[];
  // The last clone or delete that failed, or null.
  failure: RowFailure | null;
  // The same from one render to the next, so that typing in the editor draws no list.
  actions: RowActions;
}

// The room of rows not drawn.
const Spacer = ({ height }: { height: number }) => (
  <tr className="spacer" aria-hidden="true" style={{ height }}>
    <td colSpan={2} />
  </tr>
);

// Only the rows in view are drawn (a shop keeps thousands of vehicles); the
// others keep their room, so every row is reached by scrolling, and by Tab
// from the row before it. The table says how many rows it holds, and each
// drawn row which one it is. A failed clone or delete shows beside its row.
export const VehicleList = memo(function VehicleList({ vehicles, failure, actions }: Props) {
  const keys = useMemo(() => vehicles.map((v) => v.id), [vehicles]);
  const { body, parts } = useRowWindow(keys);
  const empty = vehicles.length === 0;
  return (
    <div className="panel vehicle-list">
      <h2>Vehicles ({vehicles.length})</h2>
      <div className="scroll-x">
        <table aria-rowcount={empty ? undefined : vehicles.length}>
          <tbody ref={body}>
            {empty ? (
              <tr>
                <td className="hint">No vehicles yet — create one.</td>
              </tr>
            ) : (
              parts.flatMap((part, at) =>
                'spacer' in part ? (
                  <Spacer key={at === 0 ? 'above' : at === parts.length - 1 ? 'below' : 'between'} height={part.spacer} />
                ) : (
                  vehicles.slice(part.rows[0], part.rows[1]).map((v, i) => (
                    <VehicleRow
                      key={v.id}
                      vehicle={v}
                      index={part.rows[0] + i}
                      actions={actions}
                      failure={failure?.id === v.id ? failure.text : ''}
                    />
                  ))
                ),
              )
            )}
          </tbody>
        </table>
      </div>
    </div>
  );
});
