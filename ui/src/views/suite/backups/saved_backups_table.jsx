// The backups saved in the device folder and the second folder, newest first, with Download and Restore.
// Another application's backups in the same folder are marked; they cannot be restored into this club.
import { EmptyRow } from '../../../components/empty_row.jsx';
import { ActionsHeader, RowButton } from '../../../components/row_button.jsx';
import { fileSize } from '../../../lib/format.js';

export function SavedBackupsTable({ backups, canDownload, canRestore, downloading, onDownload, onRestore }) {
  const withActions = canDownload || canRestore;
  return (
    <div class="table-wrap">
      <table class="data stack saved-backups" aria-label="Saved backups">
        <thead>
          <tr>
            <th>Backup</th>
            <th>Location</th>
            <th>Size</th>
            <th>Saved</th>
            {withActions ? <ActionsHeader /> : null}
          </tr>
        </thead>
        <tbody>
          {backups.length === 0 ? (
            <EmptyRow columns={withActions ? 5 : 4}>No backups saved yet: make the first one with Back up now.</EmptyRow>
          ) : null}
          {backups.map((backup) => (
            <tr key={backup.fullPath} class={backup.matchesApp ? '' : 'other-app'}>
              <td>
                <span class="mono backup-name">{backup.fileName}</span>
                {backup.matchesApp ? null : <span class="badge badge-warn">Another app</span>}
              </td>
              <td data-label="Location">{backup.location}</td>
              <td data-label="Size" class="nowrap">
                {fileSize(backup.sizeBytes)}
              </td>
              <td data-label="Saved" class="nowrap">
                {backup.modifiedAt}
              </td>
              {withActions ? (
                <td class="actions">
                  {canDownload ? (
                    <RowButton
                      icon="fa-download"
                      label="Download"
                      spin={downloading === backup.fullPath}
                      disabled={Boolean(downloading)}
                      onClick={() => onDownload(backup)}
                      aria-label={`Download ${backup.fileName} (${backup.location})`}
                    />
                  ) : null}
                  {canRestore && backup.matchesApp ? (
                    <RowButton
                      icon="fa-clock-rotate-left"
                      label="Restore"
                      className="btn-warn"
                      onClick={() => onRestore(backup)}
                      aria-label={`Restore ${backup.fileName} (${backup.location})`}
                    />
                  ) : null}
                </td>
              ) : null}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
