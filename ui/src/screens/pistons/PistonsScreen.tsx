import { useState, type ChangeEvent } from 'react';
import { api } from '../../api';
import { FileChooser } from '../../components/FileChooser';
import { OnePressButton } from '../../components/OnePressButton';
import { Message, type MessageKind } from '../../components/Message';
import { TableHead } from '../../components/TableHead';
import { useAppStore } from '../../store';
import type { CalibrationBackup } from '../../types';
import {
  BACKUP_FILE_NAME,
  BACKUP_FILE_TYPE,
  backupFileText,
  downloadText,
  exportedMessage,
  importedMessage,
  importFailedMessage,
} from './calibrationFile';
import { PistonRow } from './PistonRow';

const HEADERS = ['Piston', 'Brand', 'Bore', 'Shaft', 'Ports', 'State', 'Runs', 'Area×', 'Bleed×', 'Cd×', 'Lift offset'];

export function PistonsScreen() {
  const pistons = useAppStore((s) => s.pistons);
  const refreshPistons = useAppStore((s) => s.refreshPistons);
  // A result is told politely, a failed import at once; each press tells
  // its own, in the same words as the last or not.
  const [message, setMessage] = useState({ text: '', kind: 'status' as MessageKind, serial: 0 });
  const tell = (text: string, kind: MessageKind) => setMessage((m) => ({ text, kind, serial: m.serial + 1 }));

  // A failing export is left to the console: no file, no message.
  const exportBackup = async () => {
    const backup = await api.exportCalibration();
    downloadText(backupFileText(backup), BACKUP_FILE_TYPE, BACKUP_FILE_NAME);
    tell(exportedMessage, 'status');
  };

  // The file is taken before the first wait: the chooser forgets it then.
  const importBackup = async (e: ChangeEvent<HTMLInputElement>) => {
    const file = e.target.files?.[0];
    if (!file) return;
    const text = await file.text();
    try {
      const count = await api.importCalibration(JSON.parse(text) as CalibrationBackup);
      await refreshPistons();
      tell(importedMessage(count), 'status');
    } catch (err) {
      tell(importFailedMessage(err), 'alert');
    }
  };

  return (
    <div>
      <div className="spread">
        <div>
          <h1>Shocks &amp; Pistons</h1>
          <p className="sub">The calibration anchor. Each piston's fit is corrected by real dyno runs.</p>
        </div>
        <div className="row">
          <OnePressButton className="btn ghost" onClick={() => void exportBackup()}>
            Export calibration
          </OnePressButton>
          <FileChooser accept="application/json" onChange={(e) => void importBackup(e)}>
            Import
          </FileChooser>
        </div>
      </div>
      {/* The status region stays in the page, so that the first result is heard too. */}
      <Message kind="alert" className="warn" text={message.kind === 'alert' ? message.text : ''} key={message.serial} />
      <Message kind="status" className="warn" text={message.kind === 'status' ? message.text : ''} serial={message.serial} />
      <div className="panel scroll-x">
        <table>
          <TableHead headers={HEADERS} />
          <tbody>
            {pistons.map((p) => (
              <PistonRow key={p.id} p={p} />
            ))}
          </tbody>
        </table>
      </div>
      <p className="hint">
        Port area / bleed / seat are best-estimate seeds (Fox/King don't publish them) and are corrected per piston by
        the dyno. Identity params (1.00×, 0 offset) = uncalibrated, nothing hidden.
      </p>
    </div>
  );
}
