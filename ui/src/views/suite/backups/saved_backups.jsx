// The saved backups card: the list, and the download of a backup, which the server sends as Base64 and the
// browser saves under the backup's own name.
import { useState } from 'preact/hooks';
import { fetchBackupFile } from '../../../api/backups.js';
import { CardTitle } from '../../../components/headings.jsx';
import { Notice } from '../../../components/notice.jsx';
import { saveBase64File } from '../../../lib/save_file.js';
import { downloadSource } from './backup_words.js';
import { SavedBackupsTable } from './saved_backups_table.jsx';

export function SavedBackups({ backups, canDownload, canRestore, onRestore }) {
  const [downloading, setDownloading] = useState('');
  const [error, setError] = useState('');

  const download = async (backup) => {
    setDownloading(backup.fullPath);
    setError('');
    try {
      const reply = await fetchBackupFile(downloadSource(backup), backup.fileName);
      saveBase64File(reply.fileName, reply.dataBase64);
    } catch (failure) {
      setError(failure.message);
    } finally {
      setDownloading('');
    }
  };

  return (
    <section class="card" aria-labelledby="saved-backups-title">
      <div class="card-head">
        <CardTitle icon="fa-clock-rotate-left" id="saved-backups-title">
          Saved backups
        </CardTitle>
      </div>
      <div class="grid">
        <Notice kind="error">{error}</Notice>
        <SavedBackupsTable
          backups={backups}
          canDownload={canDownload}
          canRestore={canRestore}
          downloading={downloading}
          onDownload={download}
          onRestore={(backup) => onRestore({ name: backup.fileName, request: { filePath: backup.fullPath } })}
        />
      </div>
    </section>
  );
}
