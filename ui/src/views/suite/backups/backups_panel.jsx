// The Backups page of the Suite screen: how backups stand and Back up now, the saved backups with Download
// and Restore, a restore from a file, the Remote Cloud copies, and the backup settings. Making, restoring and changing backups needs
// the Settings permission; a download needs Export or Settings. After a restore the whole desk loads the
// restored records again.
import { useState } from 'preact/hooks';
import { Notice } from '../../../components/notice.jsx';
import { useClub } from '../../../lib/club_context.js';
import { usePermission, useStaff } from '../../../lib/staff_context.js';
import { reloadSuiteInfo } from '../../../lib/suite_info.js';
import { BackupSettingsForm } from './backup_settings_form.jsx';
import { BackupStatusCard } from './backup_status_card.jsx';
import { CloudVaultCard } from './cloud_vault_card.jsx';
import { RestoreDialog } from './restore_dialog.jsx';
import { RestoreFromFile } from './restore_from_file.jsx';
import { SavedBackups } from './saved_backups.jsx';
import { useBackupStatus } from './use_backup_status.js';

export function BackupsPanel() {
  const { notify } = useClub();
  const staff = useStaff();
  const { status, error, reload, take } = useBackupStatus();
  const canChange = usePermission('canManageSettings');
  const canExport = usePermission('canExport');
  const [saves, setSaves] = useState(0);
  const [restoring, setRestoring] = useState(null);
  const [restored, setRestored] = useState('');

  if (!status) return error ? <Notice kind="error">{error}</Notice> : <p class="muted">Loading the backups…</p>;

  const onRestored = (reply) => {
    setRestoring(null);
    setRestored(reply.message);
    notify(reply.message);
    reload();
    // The restore is in the alert list, and the staff accounts may be the backup's now.
    reloadSuiteInfo();
    staff?.refresh();
  };

  return (
    <div class="grid">
      {canChange ? null : (
        <Notice kind="info">
          You can see the backups; making, restoring and changing them needs the Settings permission.
        </Notice>
      )}
      <Notice kind="ok">{restored}</Notice>
      <div class="grid cols-2">
        <BackupStatusCard config={status.config} canRun={canChange} onDone={reload} />
        {canChange ? <RestoreFromFile onRestore={setRestoring} /> : null}
      </div>
      <SavedBackups
        backups={status.backups ?? []}
        canDownload={canChange || canExport}
        canRestore={canChange}
        onRestore={setRestoring}
      />
      <CloudVaultCard config={status.config} canChange={canChange} onRestore={setRestoring} />
      <BackupSettingsForm
        key={saves}
        status={status}
        canChange={canChange}
        onSaved={(next) => {
          take(next);
          setSaves((n) => n + 1);
        }}
      />
      {restoring ? (
        <RestoreDialog
          source={restoring}
          passwordSet={status.config.passphraseConfigured === true}
          onRestored={onRestored}
          onClose={() => setRestoring(null)}
        />
      ) : null}
    </div>
  );
}
