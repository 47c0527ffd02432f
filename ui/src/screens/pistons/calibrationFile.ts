// The calibration backup as the user keeps it: a JSON file written from the
// export's answer and read back into the import.
import type { CalibrationBackup } from '../../types';

export const BACKUP_FILE_NAME = 'vorrel-calibration.json';
export const BACKUP_FILE_TYPE = 'application/json';

// Two spaces per level, members in the order the back end wrote them, no
// line break at the end.
export function backupFileText(backup: CalibrationBackup): string {
  return JSON.stringify(backup, null, 2);
}

export const exportedMessage = 'Exported calibration backup.';

export const importedMessage = (count: number): string => `Imported ${count} piston calibrations.`;

// A parse error reads as the web view words it (its name and message), a
// command's error is already its message text.
export const importFailedMessage = (error: unknown): string => `Import failed: ${String(error)}`;

// Hands the text to the web view as a download under `name`. The link is
// never added to the page; the address is given back at once, since the
// download has taken its own hold of the data by then.
export function downloadText(text: string, type: string, name: string): void {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.click();
  URL.revokeObjectURL(url);
}
