// The backup settings form's values, made from the status document's settings and turned back into the body
// of a save. The password is write-only: the form starts with it kept, and only a typed one is sent.
import { MIN_PASSWORD_LENGTH, SHORT_PASSWORD, knownInterval } from './backup_words.js';

export const KEEP_LIMITS = { min: 3, max: 365 };

export function draftOf(config) {
  return {
    enabled: config.enabled === true,
    interval: knownInterval(config.interval),
    localFolder: String(config.localFolder ?? ''),
    networkFolder: String(config.networkFolder ?? ''),
    keepCount: String(config.keepCount ?? 30),
    remoteCloudEnabled: config.remoteCloudEnabled === true,
    cloudEmail: String(config.cloudEmail ?? ''),
    passphrase: { mode: 'keep', text: '' },
  };
}

// The server stores any non-blank password it is sent, so one too short to back up with is refused here.
export function settingsBody(draft) {
  const body = {
    enabled: draft.enabled,
    interval: draft.interval,
    localFolder: draft.localFolder.trim(),
    networkFolder: draft.networkFolder.trim(),
    keepCount: Math.round(Number(draft.keepCount)) || 30,
    remoteCloudEnabled: draft.remoteCloudEnabled,
    cloudEmail: draft.cloudEmail.trim(),
  };
  const password = draft.passphrase.mode === 'replace' ? draft.passphrase.text.trim() : '';
  if (password && password.length < MIN_PASSWORD_LENGTH) throw new Error(SHORT_PASSWORD);
  if (password) body.passphrase = password;
  return body;
}
