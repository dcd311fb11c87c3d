// How backups stand: the outcome of the last one with its message and time, the next automatic one, and the
// Back up now button for staff with the Settings permission.
import { CardTitle } from '../../../components/headings.jsx';
import { Notice } from '../../../components/notice.jsx';
import { BackUpNow } from './back_up_now.jsx';
import { intervalLabel, outcomeOf } from './backup_words.js';

function nextBackupText(config) {
  if (!config.enabled) return 'Automatic backups are off';
  return config.nextBackupAt || 'Not planned yet';
}

export function BackupStatusCard({ config, canRun, onDone }) {
  const outcome = outcomeOf(config.lastBackupStatus);
  return (
    <section class="card" aria-labelledby="backup-status-title">
      <div class="card-head">
        <CardTitle icon="fa-box-archive" id="backup-status-title">
          Backup status
        </CardTitle>
      </div>
      <dl class="backup-facts">
        <div>
          <dt>Last backup</dt>
          <dd>
            <span class={`badge ${outcome.badge}`.trim()}>{outcome.label}</span>
            {config.lastBackupAt ? <span class="nowrap"> {config.lastBackupAt}</span> : null}
          </dd>
        </div>
        <div>
          <dt>Next backup</dt>
          <dd>{nextBackupText(config)}</dd>
        </div>
        <div>
          <dt>Automatic backups</dt>
          <dd>{config.enabled ? `On, ${intervalLabel(config.interval).toLowerCase()}` : 'Off'}</dd>
        </div>
      </dl>
      <Notice kind={outcome.notice}>{config.lastBackupMessage}</Notice>
      {canRun ? (
        <BackUpNow
          passwordSet={config.passphraseConfigured}
          cloudAlways={config.remoteCloudEnabled === true}
          onDone={onDone}
        />
      ) : null}
    </section>
  );
}
