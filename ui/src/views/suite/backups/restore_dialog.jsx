// The last question before a restore: it names what the backup replaces, asks for the backup's password and
// shows the server's refusal (a wrong password, a damaged file) in place, with nothing changed, so another
// password can be tried. Without a typed password the server tries the stored one. A source that brings its
// own restore (a Remote Cloud copy) is restored through it.
import { useState } from 'preact/hooks';
import { restoreBackup } from '../../../api/backups.js';
import { BusyButton } from '../../../components/busy_button.jsx';
import { TextField } from '../../../components/field.jsx';
import { Modal } from '../../../components/modal.jsx';
import { Notice } from '../../../components/notice.jsx';
import { useAction } from '../../../lib/club_context.js';

export function RestoreDialog({ source, passwordSet, onRestored, onClose }) {
  const [password, setPassword] = useState('');
  const restore = useAction(() =>
    source.restore ? source.restore(password.trim()) : restoreBackup(source.request, password.trim()),
  );

  const submit = async (event) => {
    event.preventDefault();
    const reply = await restore.run();
    if (reply) onRestored(reply);
  };

  return (
    <Modal title="Restore a backup" onClose={onClose}>
      <form class="grid" onSubmit={submit} aria-label="Restore a backup">
        <Notice kind="warn">
          <p>
            Restoring <strong class="backup-name">{source.name}</strong> replaces what this desk holds now with what the
            backup holds: the club's members, plans, payments, check-ins, trainers, PT sessions and settings, and the
            suite's data files (staff accounts, customers, business profile and integration settings).
          </p>
          <p>
            Everything entered since the backup was made is lost. The backup settings stay as they are, and a safety copy
            of the club database as it is now is kept on this PC.
          </p>
        </Notice>
        <TextField
          label="Backup password"
          hint={passwordSet ? 'Leave empty to use the saved backup password.' : 'The password the backup was made with.'}
          type="password"
          autocomplete="off"
          autofocus
          value={password}
          onValue={setPassword}
        />
        <Notice kind="error">{restore.error}</Notice>
        <div class="btn-row">
          <BusyButton busy={restore.busy} icon="fa-clock-rotate-left" busyText="Restoring…" className="btn-danger">
            Replace with this backup
          </BusyButton>
          <button type="button" class="btn btn-secondary" onClick={onClose}>
            Cancel
          </button>
        </div>
      </form>
    </Modal>
  );
}
