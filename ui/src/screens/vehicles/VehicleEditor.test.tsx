import { cleanup, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { piston } from '../../test/records';
import { newVehicle } from '../../units';
import { shockToForm, withTubeAdded } from './shockForm';
import { VehicleEditor } from './VehicleEditor';
import { withItemAdded } from './vehicleForm';

afterEach(cleanup);

// The editor with one added load, one tube on the front form and two on the rear.
function show() {
  const v = newVehicle();
  const form = shockToForm(null, 'p-fox');
  render(
    <VehicleEditor
      vehicle={{ ...v, added_load: withItemAdded([]) }}
      front={withTubeAdded(form)}
      rear={withTubeAdded(withTubeAdded(form))}
      pistons={[piston('p-fox', 'Fox 2.5 IBP')]}
      canSave
      saveError=""
      onVehicle={() => {}}
      onFront={() => {}}
      onRear={() => {}}
      onSave={() => {}}
      onCancel={() => {}}
      opened={0}
    />,
  );
}

type Role = 'spinbutton' | 'combobox' | 'button' | 'textbox';

// The named groups, each by its path of group names, and its controls as a
// screen reader names them.
const GROUPS: [string[], [Role, string][]][] = [
  [
    ['Added load 1'],
    [
      ['textbox', 'Added load 1: name'],
      ['spinbutton', 'Added load 1: kg'],
      ['spinbutton', 'Added load 1: 0 front .. 1 rear'],
      ['spinbutton', 'Added load 1: -1 left .. 1 right'],
      ['button', 'remove added load 1'],
    ],
  ],
  [
    ['Front shocks'],
    [
      ['combobox', 'Front shocks: Piston'],
      ['spinbutton', 'Front shocks: Spring (lbf/in)'],
      ['spinbutton', 'Front shocks: Stroke (in)'],
      ['combobox', 'Front shocks: Shocks / corner'],
      ['combobox', 'Front shocks: Motion ratio mode'],
      ['spinbutton', 'Front shocks: Motion ratio'],
      ['button', '+ tube (Front shocks)'],
    ],
  ],
  [
    ['Front shocks', 'Bypass tube 1'],
    [
      ['combobox', 'Front shocks: Bypass tube 1: comp/reb'],
      ['spinbutton', 'Front shocks: Bypass tube 1: area mm²'],
      ['spinbutton', 'Front shocks: Bypass tube 1: open from (frac)'],
      ['spinbutton', 'Front shocks: Bypass tube 1: open to (frac)'],
      ['button', 'remove bypass tube 1 (Front shocks)'],
    ],
  ],
  [['Rear shocks'], [['spinbutton', 'Rear shocks: Spring (lbf/in)'], ['button', '+ tube (Rear shocks)']]],
  [
    ['Rear shocks', 'Bypass tube 2'],
    [
      ['combobox', 'Rear shocks: Bypass tube 2: comp/reb'],
      ['spinbutton', 'Rear shocks: Bypass tube 2: open to (frac)'],
      ['button', 'remove bypass tube 2 (Rear shocks)'],
    ],
  ],
];

describe('VehicleEditor as a screen reader reads it', () => {
  it.each(GROUPS)('the group %j holds its controls, each named apart on the screen', (path, controls) => {
    show();
    const group = path.reduce<HTMLElement>((inside, name) => within(inside).getByRole('group', { name }), document.body);
    for (const [role, name] of controls) {
      expect(within(group).getByRole(role, { name })).toBe(screen.getByRole(role, { name }));
    }
  });

  // The tooltips stay, beside the name.
  it('keeps the visible labels and tooltips, and names no entry by a tooltip alone', () => {
    show();
    const area = screen.getByRole('spinbutton', { name: 'Rear shocks: Bypass tube 1: area mm²' });
    expect(area.title).toBe('area mm²');
    expect(screen.getAllByText('Spring (lbf/in)')).toHaveLength(2);
    const entries = [...document.querySelectorAll('input, select')];
    const unnamed = entries.filter((e) => !e.getAttribute('aria-label') && !(e as HTMLInputElement).labels?.length);
    expect(unnamed).toEqual([]);
  });
});
