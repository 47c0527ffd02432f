import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { piston, shock } from '../../test/records';
import { ShockForm } from './ShockForm';
import { shockToForm, type ShockFormValues } from './shockForm';

const PISTONS = [piston('p-fox', 'Fox 2.5 IBP'), piston('p-king', 'King 3.0')];

// Holds the form the way the editor does and exposes the latest record.
function mount(start: ShockFormValues) {
  const seen: { form: ShockFormValues } = { form: start };
  function Host() {
    const [form, setForm] = useState(start);
    seen.form = form;
    return <ShockForm title="Rear shocks" form={form} setForm={setForm} pistons={PISTONS} />;
  }
  render(<Host />);
  return seen;
}

const input = (title: string) => screen.getByTitle(title) as HTMLInputElement;
const select = (label: string) => screen.getByLabelText(label) as HTMLSelectElement;

afterEach(cleanup);

describe('ShockForm', () => {
  it('shows the title, the pistons by name and the entries', () => {
    mount(shockToForm(shock({ piston_id: 'p-king', shocks_per_corner: 2 }), 'p-fox'));
    expect(screen.getByRole('heading', { name: 'Rear shocks' })).toBeTruthy();
    expect([...select('Piston').options].map((o) => [o.value, o.text])).toEqual([
      ['p-fox', 'Fox 2.5 IBP'],
      ['p-king', 'King 3.0'],
    ]);
    expect(select('Piston').value).toBe('p-king');
    expect((screen.getByLabelText('Spring (lbf/in)') as HTMLInputElement).value).toBe('300');
    expect((screen.getByLabelText('Stroke (in)') as HTMLInputElement).value).toBe('14');
    expect(select('Shocks / corner').value).toBe('2');
    expect([...select('Motion ratio').options].map((o) => [o.value, o.text])).toEqual([
      ['direct', 'direct'],
      ['angle', 'from angle'],
    ]);
  });

  it('switches between the two motion-ratio inputs without losing either', () => {
    const seen = mount(shockToForm(shock({ motion_ratio: { Direct: 1.8 } }), 'p-fox'));
    const direct = () => screen.getByRole('spinbutton', { name: 'Rear shocks: Motion ratio' }) as HTMLInputElement;
    expect(screen.queryByTitle('mount angle (deg)')).toBeNull();
    fireEvent.change(select('Motion ratio'), { target: { value: 'angle' } });
    expect([input('base wheel/shock geometry').value, input('mount angle (deg)').value]).toEqual(['1', '20']);
    expect(screen.getByText('→ MR 1.06')).toBeTruthy();
    fireEvent.change(input('mount angle (deg)'), { target: { value: '0' } });
    expect(screen.getByText('→ MR 1.00')).toBeTruthy();
    fireEvent.change(input('mount angle (deg)'), { target: { value: '90.5' } });
    expect(seen.form.mountAngleDeg).toBe(90.5);
    fireEvent.change(select('Motion ratio'), { target: { value: 'direct' } });
    expect(direct().value).toBe('1.8');
    expect(seen.form).toMatchObject({ mrMode: 'direct', motionRatio: 1.8, geomBase: 1, mountAngleDeg: 90.5 });
  });

  it('adds, edits and removes bypass tubes', () => {
    const seen = mount(shockToForm(null, 'p-fox'));
    expect(screen.getByText('Bypass tubes (0)')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '+ tube (Rear shocks)' }));
    expect(screen.getByText('Bypass tubes (1)')).toBeTruthy();
    expect([input('area mm²').value, input('open from (frac)').value, input('open to (frac)').value]).toEqual(['4', '0.2', '0.8']);
    fireEvent.change(input('area mm²'), { target: { value: '2.5' } });
    fireEvent.change(screen.getByDisplayValue('comp'), { target: { value: 'r' } });
    fireEvent.change(input('open to (frac)'), { target: { value: '' } });
    expect(seen.form.bypass).toEqual([{ on_compression: false, area_m2: 2.5e-6, open_from_fraction: 0.2, open_to_fraction: 0 }]);
    fireEvent.click(screen.getByRole('button', { name: 'remove bypass tube 1 (Rear shocks)' }));
    expect(seen.form.bypass).toEqual([]);
    expect(screen.getByText('Bypass tubes (0)')).toBeTruthy();
  });

  // "+ tube" is meant to be pressed quickly; "✕" moves the next tube under the pointer.
  it('adds a tube on every press, and removes one for a double click on its ✕', () => {
    const seen = mount(shockToForm(null, 'p-fox'));
    for (const detail of [1, 2, 3]) fireEvent.click(screen.getByRole('button', { name: '+ tube (Rear shocks)' }), { detail });
    fireEvent.change(screen.getAllByTitle('area mm²')[1], { target: { value: '2.5' } });
    const removeFirst = (detail: number) =>
      fireEvent.click(screen.getByRole('button', { name: 'remove bypass tube 1 (Rear shocks)' }), { detail });
    removeFirst(1);
    removeFirst(2);
    expect(seen.form.bypass.map((t) => t.area_m2)).toEqual([2.5e-6, 4e-6]);
  });

  it('a piston id no piston has stays in the form; the select shows the first piston, the one saved', () => {
    const seen = mount(shockToForm(shock({ piston_id: 'gone' }), 'p-fox'));
    expect(seen.form.pistonId).toBe('gone');
    expect(select('Piston').value).toBe('p-fox');
    fireEvent.change(select('Piston'), { target: { value: 'p-king' } });
    expect(seen.form.pistonId).toBe('p-king');
  });
});
