import { memo, useMemo } from 'react';
import { ErrorPanel } from '../../components/ErrorPanel';
import { useRowWindow } from '../../components/useRowWindow';
import type { Vehicle } from '../../types';
import { VehicleRow, type RowActions } from './VehicleRow';

interface Props {
  vehicles: readonly Vehicle[];
  // Why the last clone or delete failed; empty when it did not.
  error: string;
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
// from the row before it.
export const VehicleList = memo(function VehicleList({ vehicles, error, actions }: Props) {
  const keys = useMemo(() => vehicles.map((v) => v.id), [vehicles]);
  const { body, win } = useRowWindow(keys);
  return (
    <div className="panel vehicle-list">
      <h2>Vehicles ({vehicles.length})</h2>
      <ErrorPanel text={error} />
      <div className="scroll-x">
        <table>
          <tbody ref={body}>
            {vehicles.length === 0 ? (
              <tr>
                <td className="hint">No vehicles yet — create one.</td>
              </tr>
            ) : (
              <>
                {win.before > 0 && <Spacer height={win.before} />}
                {vehicles.slice(win.first, win.end).map((v) => (
                  <VehicleRow key={v.id} vehicle={v} actions={actions} />
                ))}
                {win.after > 0 && <Spacer height={win.after} />}
              </>
            )}
          </tbody>
        </table>
      </div>
    </div>
  );
});
