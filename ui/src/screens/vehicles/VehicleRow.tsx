import { memo, useLayoutEffect, useRef, useState } from 'react';
import { ErrorPanel } from '../../components/ErrorPanel';
import { OnePressButton } from '../../components/OnePressButton';
import { scrollerOf } from '../../components/useRowWindow';
import { countRender } from '../../renderCount';
import type { Vehicle } from '../../types';
import { rowMake, rowName, rowRest } from './vehicleForm';

export interface RowActions {
  edit: (v: Vehicle) => void;
  clone: (v: Vehicle) => void;
  del: (v: Vehicle) => void;
}

interface Props {
  vehicle: Vehicle;
  // The row's place in the whole list, from 0.
  index: number;
  actions: RowActions;
  // Why the last clone or delete of this vehicle failed; empty when it did not.
  failure: string;
}

// Whether a row lies in the lower half of what its scroller shows.
function inLowerHalf(tr: HTMLElement): boolean {
  const view = scrollerOf(tr);
  const page = view === tr.ownerDocument.scrollingElement;
  const top = page ? 0 : view.getBoundingClientRect().top;
  const height = page ? window.innerHeight : view.clientHeight;
  const r = tr.getBoundingClientRect();
  return r.top + r.height / 2 > top + height / 2;
}

// Drawn again only for a changed vehicle, place or failure: the actions stay the same.
export const VehicleRow = memo(function VehicleRow({ vehicle: v, index, actions, failure }: Props) {
  countRender('vehicles', v.id);
  const row = useRef<HTMLTableRowElement>(null);
  // The failure as shown: on the side of the row with room for it in view,
  // worked out once as it comes (the row under the pointer does not move:
  // a message above it has the page scrolled back by its height).
  const [shown, setShown] = useState<{ text: string; above: boolean } | null>(null);
  // Set only on a change: even a state set to what it holds may draw the row
  // once more, and a list anew would then draw every row twice.
  useLayoutEffect(() => {
    if (failure === (shown?.text ?? '')) return;
    setShown(failure === '' ? null : { text: failure, above: !!row.current && inLowerHalf(row.current) });
  }, [failure]); // eslint-disable-line react-hooks/exhaustive-deps -- `shown` is only what the failure was
  const message = shown && (
    <tr data-key={v.id} className="row-message">
      <td colSpan={2}>
        <ErrorPanel text={shown.text} />
      </td>
    </tr>
  );
  const name = rowName(v);
  return (
    <>
      {shown?.above && message}
      <tr ref={row} data-key={v.id} aria-rowindex={index + 1}>
        <td>
          <b>{rowMake(v)}</b>
          {rowRest(v)}
        </td>
        <td className="row-actions">
          <button type="button" className="btn ghost" aria-label={`edit ${name}`} onClick={() => actions.edit(v)}>
            edit
          </button>{' '}
          <OnePressButton className="btn ghost" aria-label={`clone ${name}`} onClick={() => actions.clone(v)}>
            clone
          </OnePressButton>{' '}
          <OnePressButton className="btn ghost" aria-label={`del ${name}`} onClick={() => actions.del(v)}>
            del
          </OnePressButton>
        </td>
      </tr>
      {shown && !shown.above && message}
    </>
  );
});
