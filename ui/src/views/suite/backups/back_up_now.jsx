// Makes a backup at once into the configured folders (and to Remote Cloud when the settings or the tick ask). The outcome shows as a toast and, once the status is
// loaded again, as the last backup's message. Without a stored password it asks for one here; the server
// keeps it (sealed) for the next backups.
import { useState } from 'preact/hooks';
import { runBackupNow } from '../../../api/backups.js';
import { BusyButton } from '../../../components/busy_button.jsx';
import { CheckField, TextField } from '../../../components/field.jsx';
import { Notice } from '../../../components/notice.jsx';
import { useAction, useClub } from '../../../lib/club_context.js';
import { reloadSuiteInfo } from '../../../lib/suite_info.js';
import { outcomeOf } from './backup_words.js';

export function BackUpNow({ passwordSet, cloudAlways, onDone }) {
  const { notify } = useClub();
  const [password, setPassword] = useState('');
  const [toCloud, setToCloud] = useState(false);
  // A blank password makes the server use the stored one; it refuses one that is too short itself.
  const backup = useAction(() => runBackupNow(password.trim(), toCloud));

  const run = async (event) => {
    event.preventDefault();
    const reply = await backup.run();
    if (!reply) return;
    notify(reply.message, outcomeOf(reply.status).notice);
    setPassword('');
    onDone();
    // The server logs the backup in the alert list.
    reloadSuiteInfo();
  };

  return (
    <form class="back-up-now" onSubmit={run} aria-label="Back up now">
      {passwordSet ? null : (
        <TextField
          label="Backup password"
          hint="At least 4 characters. Kept sealed on this PC for the next backups; a restore needs it."
          type="password"
          autocomplete="new-password"
          value={password}
          onValue={setPassword}
        />
      )}
      {cloudAlways ? null : (
        <CheckField label="Upload to Remote Cloud with this backup" checked={toCloud} onValue={setToCloud} />
      )}
      <div class="btn-row">
        <BusyButton busy={backup.busy} icon="fa-cloud-arrow-up" busyText="Backing up…">
          Back up now
        </BusyButton>
      </div>
      <Notice kind="error">{backup.error}</Notice>
    </form>
  );
}
