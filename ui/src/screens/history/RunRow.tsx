import type { DynoRun } from '../../types';
import { runCells } from './runCells';

export function RunRow({ run }: { run: DynoRun }) {
  const c = runCells(run);
  return (
    <tr>
      <td>
        <b>{c.corner}</b>
      </td>
      <td>{c.source}</td>
      <td>{c.piston}</td>
      <td>{c.gas}</td>
      <td>{c.temp}</td>
      <td className="mono">{c.stack}</td>
    </tr>
  );
}
