// The words of the Backups page for the server's values: the intervals, the outcome of the last backup, and
// the folder labels of the saved-backup list.
export const INTERVALS = [
  { value: 'hourly', label: 'Every hour' },
  { value: '6hours', label: 'Every 6 hours' },
  { value: 'daily', label: 'Every day' },
  { value: 'weekly', label: 'Every week' },
];

export const knownInterval = (word) => (INTERVALS.some((option) => option.value === word) ? word : 'daily');

export const intervalLabel = (word) => INTERVALS.find((option) => option.value === knownInterval(word)).label;

// The last backup's status word: how it reads, its badge colour and the kind of box its message goes in.
const OUTCOMES = {
  ok: { label: 'Saved', badge: 'badge-ok', notice: 'ok' },
  warning: { label: 'Saved with a warning', badge: 'badge-warn', notice: 'warn' },
  error: { label: 'Failed', badge: 'badge-bad', notice: 'error' },
  never: { label: 'No backup yet', badge: '', notice: 'info' },
};

export const outcomeOf = (word) => OUTCOMES[word] ?? OUTCOMES.never;

// The list names the device folder with this label; the download route reads the second folder only when
// its "source" says network, and the device folder first otherwise.
const DEVICE_LOCATION = 'On This Device';
export const downloadSource = (backup) => (backup.location === DEVICE_LOCATION ? 'device' : 'network');

// The least a backup password may be: the server refuses shorter ones for backups and restores.
export const MIN_PASSWORD_LENGTH = 4;
export const SHORT_PASSWORD = 'Enter a backup password of at least 4 characters.';
