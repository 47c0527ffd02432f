import type { Piston } from '../../types';
import { pistonCells } from './pistonCells';

export function PistonRow({ p }: { p: Piston }) {
  const c = pistonCells(p);
  return (
    <tr>
      <td>
        <b>{c.name}</b>
      </td>
      <td>{c.brand}</td>
      <td>{c.bore}</td>
      <td>{c.shaft}</td>
      <td>{c.ports}</td>
      <td>
        <span className={c.badgeClass}>{c.badgeText}</span>
      </td>
      <td>{c.runs}</td>
      <td className="mono">{c.area}</td>
      <td className="mono">{c.bleed}</td>
      <td className="mono">{c.cd}</td>
      <td className="mono">{c.liftOffset}</td>
    </tr>
  );
}
