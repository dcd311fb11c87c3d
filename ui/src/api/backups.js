// The backup routes behind the Suite screen's Backups page: the status document (settings, saved backups,
// cloud-drive folders found on the desk PC), saving the settings, a backup made now, a restore, the bytes of
// a saved backup and the desk PC's folder chooser.
import { getJson, postJson } from './client.js';

export const fetchBackupStatus = () => getJson('/api/zevaro/backup/status');

// Answers with the status document as it stands after the save.
export const saveBackupSettings = (settings) => postJson('/api/zevaro/backup/config', settings);

// An empty passphrase makes the server use the stored one; uploadToCloud sends this one to Remote Cloud too.
export const runBackupNow = (passphrase, uploadToCloud = false) =>
  postJson('/api/zevaro/backup/run-now', { passphrase, uploadToCloud });

// source: { filePath } of a saved backup or { dataBase64 } of an uploaded file.
export const restoreBackup = (source, passphrase) => postJson('/api/zevaro/backup/restore', { ...source, passphrase });

// source "network" reads the second folder; any other word the device folder (then the second folder).
export const fetchBackupFile = (source, fileName) => getJson('/api/zevaro/backup/download', { source, file: fileName });

// Opens the folder chooser on the desk PC and answers the folder chosen, or '' when the chooser was closed
// or this PC has none (the server answers { ok: false, cancelled: true } for both).
export async function pickBackupFolder(initialPath) {
  try {
    return (await postJson('/api/zevaro/backup/pick-folder', { initialPath })).path;
  } catch (failure) {
    if (failure.body?.cancelled) return '';
    throw failure;
  }
}
