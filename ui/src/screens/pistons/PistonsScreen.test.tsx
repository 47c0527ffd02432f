import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAppStore } from '../../store';
import { installFakeBridge, removeFakeBridge, type Handler } from '../../test/fakeBridge';
import { piston as testPiston } from '../../test/records';
import { PistonsScreen } from './PistonsScreen';

const piston = (id: string, name: string) =>
  testPiston(id, name, { brand: 'King', shaft_m: 0.022225, port_count: 6, seat_radius_m: 0.01 });

const stored = [piston('king-a', 'King 2.5 A'), piston('king-b', 'King 2.5 B')];
const backup = { version: 1, pistons: [{ id: 'king-a', name: 'King 2.5 A' }] };

const chooseFile = (text: string) =>
  act(async () => {
    const input = document.querySelector('input[type=file]') as HTMLInputElement;
    fireEvent.change(input, { target: { files: [new File([text], 'backup.json', { type: 'application/json' })] } });
  });

beforeEach(() => useAppStore.setState({ pistons: stored }));
afterEach(() => {
  cleanup();
  removeFakeBridge();
  vi.restoreAllMocks();
});

describe('PistonsScreen', () => {
  it('lists the stored pistons in the store order with the import behind a file input', () => {
    installFakeBridge();
    render(<PistonsScreen />);
    const rows = screen.getAllByRole('row').slice(1);
    expect(rows.map((r) => r.querySelector('td')?.textContent)).toEqual(['King 2.5 A', 'King 2.5 B']);
    expect(rows[0].textContent).toContain('2.50″');
    const input = document.querySelector('input[type=file]') as HTMLInputElement;
    expect(input.accept).toBe('application/json');
    expect(input.closest('[role=button]')).toBe(screen.getByRole('button', { name: 'Import' }));
  });

  it('saves the export as an indented JSON file and gives its address back at once', async () => {
    installFakeBridge({ export_calibration: () => backup });
    const blobs: Blob[] = [];
    const created = vi.fn((b: Blob) => {
      blobs.push(b);
      return 'blob:vorrel/1';
    });
    const revoked = vi.fn();
    Object.assign(URL, { createObjectURL: created, revokeObjectURL: revoked });
    const clicks: HTMLAnchorElement[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicks.push(this);
      // The link is clicked while its address is still valid.
      expect(revoked).not.toHaveBeenCalled();
    });
    render(<PistonsScreen />);

    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Export calibration' })));

    expect(clicks).toHaveLength(1);
    expect(clicks[0].download).toBe('vorrel-calibration.json');
    expect(clicks[0].getAttribute('href')).toBe('blob:vorrel/1');
    expect(clicks[0].isConnected).toBe(false);
    expect(revoked).toHaveBeenCalledWith('blob:vorrel/1');
    expect(blobs[0].type).toBe('application/json');
    expect(await blobs[0].text()).toBe(
      '{\n  "version": 1,\n  "pistons": [\n    {\n      "id": "king-a",\n      "name": "King 2.5 A"\n    }\n  ]\n}',
    );
    // A result, said when the reader is free.
    expect(screen.getByRole('status').textContent).toBe('Exported calibration backup.');
  });

  it('writes one file for a double click on Export calibration', async () => {
    const bridge = installFakeBridge({ export_calibration: () => backup });
    Object.assign(URL, { createObjectURL: () => 'blob:vorrel/1', revokeObjectURL: () => {} });
    const clicks = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => {});
    render(<PistonsScreen />);
    const exportButton = screen.getByRole('button', { name: 'Export calibration' });
    await act(async () => {
      fireEvent.click(exportButton, { detail: 1 });
      fireEvent.click(exportButton, { detail: 2 });
    });
    expect(bridge.calls.filter((c) => c.name === 'export_calibration')).toHaveLength(1);
    expect(clicks).toHaveBeenCalledTimes(1);
    // A later press exports again and says so again, in the same words.
    const said = screen.getByText('Exported calibration backup.');
    await act(async () => fireEvent.click(exportButton, { detail: 1 }));
    expect(clicks).toHaveBeenCalledTimes(2);
    expect(screen.getByRole('status').textContent).toBe('Exported calibration backup.');
    expect(screen.getByText('Exported calibration backup.')).not.toBe(said);
  });

  it('imports a chosen file, refreshes the pistons and reports the count', async () => {
    const refreshed = [...stored, piston('king-c', 'King 2.5 C')];
    const bridge = installFakeBridge({ import_calibration: () => 3, list_pistons: () => refreshed });
    render(<PistonsScreen />);

    await chooseFile(JSON.stringify(backup));

    expect(bridge.calls.map((c) => [c.name, c.args])).toEqual([
      ['import_calibration', { backup }],
      ['list_pistons', {}],
    ]);
    expect(screen.getByRole('status').textContent).toBe('Imported 3 piston calibrations.');
    expect(screen.getAllByRole('row')).toHaveLength(4);
  });

  it.each<[string, string, Record<string, Handler>, RegExp]>([
    ['a file that is not JSON', 'not json at all', {}, /^Import failed: SyntaxError: .+/],
    ['a refused backup', '{"pistons": []}', { import_calibration: () => { throw 'missing field `version`'; } }, /^Import failed: missing field `version`$/],
    ['a failing refresh after the import', '{"version":1,"pistons":[]}', { import_calibration: () => 0, list_pistons: () => { throw 'database is locked'; } }, /^Import failed: database is locked$/],
  ])('reports %s and keeps the table', async (_label, text, handlers, message) => {
    installFakeBridge(handlers);
    render(<PistonsScreen />);
    await chooseFile(text);
    expect(screen.getByRole('alert').textContent).toMatch(message);
    expect(screen.getByRole('status').textContent).toBe('');
    expect(screen.getAllByRole('row')).toHaveLength(3);
  });

  it('starts nothing when the chooser is cancelled', async () => {
    const bridge = installFakeBridge();
    render(<PistonsScreen />);
    await act(async () => {
      fireEvent.change(document.querySelector('input[type=file]') as HTMLInputElement, { target: { files: [] } });
    });
    expect(bridge.calls).toEqual([]);
    expect(document.querySelector('.warn')).toBeNull();
  });
});
