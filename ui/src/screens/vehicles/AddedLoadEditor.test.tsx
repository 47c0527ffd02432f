import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, expect, it } from 'vitest';
import type { AddedLoadItem } from '../../types';
import { AddedLoadEditor } from './AddedLoadEditor';

afterEach(cleanup);

const item = (name: string): AddedLoadItem => ({ name, mass_kg: 10, position_fraction: 0.5, lateral_bias: 0 });

// The second press of a double click lands on the item that moved up under the pointer.
it('a double click on an item’s ✕ removes that item alone; a later single click removes the next', () => {
  const seen: { items: AddedLoadItem[] } = { items: [] };
  function Host() {
    const [items, setItems] = useState([item('winch'), item('bumper'), item('fuel')]);
    seen.items = items;
    return <AddedLoadEditor items={items} onChange={setItems} />;
  }
  render(<Host />);
  const remove = (detail: number) => fireEvent.click(screen.getByRole('button', { name: 'remove added load 1' }), { detail });
  remove(1);
  remove(2);
  expect(seen.items.map((i) => i.name)).toEqual(['bumper', 'fuel']);
  remove(1);
  expect(seen.items.map((i) => i.name)).toEqual(['fuel']);
});
