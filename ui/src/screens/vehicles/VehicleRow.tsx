import { memo } from 'react';
import { OnePressButton } from '../../components/OnePressButton';
import { countRender } from '../../renderCount';
import type { Vehicle } from '../../types';
import { rowMake, rowRest } from './vehicleForm';

export interface RowActions {
  edit: (v: Vehicle) => void;
  clone: (v: Vehicle) => void;
  del: (v: Vehicle) => void;
}

interface Props {
  vehicle: Vehicle;
  actions: RowActions;
}

// Drawn again only for a changed vehicle: the actions stay the same.
export const VehicleRow = memo(function VehicleRow({ vehicle: v, actions }: Props) {
  countRender('vehicles', v.id);
  return (
    <tr>
      <td>
        <b>{rowMake(v)}</b>
        {rowRest(v)}
      </td>
      <td className="row-actions">
        <button type="button" className="btn ghost" onClick={() => actions.edit(v)}>
          edit
        </button>{' '}
        <OnePressButton className="btn ghost" onClick={() => actions.clone(v)}>
          clone
        </OnePressButton>{' '}
        <OnePressButton className="btn ghost" onClick={() => actions.del(v)}>
          del
        </OnePressButton>
      </td>
    </tr>
  );
});
