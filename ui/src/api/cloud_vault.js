// The remote vault behind the Backups page's Remote Cloud card. Each call names the vault account by its
// e-mail (blank: the saved one, else this PC) and unlocks it with the backup password (blank: the saved one).
import { postJson } from './client.js';

// Answers { backups: [{ id, filename, device_name, app_version, size_bytes, created_at }] }, newest first.
export const listVaultCopies = (cloudEmail, passphrase) =>
  postJson('/api/zevaro/backup/cloud/status', { cloudEmail, passphrase });

// Answers as a restore from a file does ({ message, restoredFiles, … }).
export const restoreVaultCopy = (backupId, cloudEmail, passphrase) =>
  postJson('/api/zevaro/backup/cloud/restore', { backupId, cloudEmail, passphrase });

export const deleteVaultCopy = (backupId, cloudEmail, passphrase) =>
  postJson('/api/zevaro/backup/cloud/delete', { backupId, cloudEmail, passphrase });
