// The backup settings: automatic backups and how often, the device folder and a second folder (a shared or
// cloud-drive folder, with the drives found on this PC to pick from), how many backups each folder keeps,
// whether every backup also goes to the Remote Cloud vault and under which e-mail, and the backup password,
// which the page never shows: only whether one is set. Staff without the Settings
// permission see the settings and cannot change them.
import { useState } from 'preact/hooks';
import { saveBackupSettings } from '../../../api/backups.js';
import { CheckField, SelectField, TextField } from '../../../components/field.jsx';
import { FormFooter } from '../../../components/form_footer.jsx';
import { CardTitle } from '../../../components/headings.jsx';
import { useAction, useClub } from '../../../lib/club_context.js';
import { useUnsavedGuard } from '../../../lib/use_unsaved_guard.js';
import { SecretField } from '../integrations/secret_field.jsx';
import { draftOf, KEEP_LIMITS, settingsBody } from './backup_settings_draft.js';
import { INTERVALS } from './backup_words.js';
import { CloudDrives } from './cloud_drives.jsx';
import { FolderField } from './folder_field.jsx';

export function BackupSettingsForm({ status, canChange, onSaved }) {
  const { notify } = useClub();
  const config = status.config;
  const [initial] = useState(() => draftOf(config));
  const [draft, setDraft] = useState(initial);
  useUnsavedGuard(canChange && JSON.stringify(draft) !== JSON.stringify(initial));
  const save = useAction(() => saveBackupSettings(settingsBody(draft)));
  const set = (key) => (value) => setDraft((current) => ({ ...current, [key]: value }));

  const submit = async (event) => {
    event.preventDefault();
    const reply = await save.run();
    if (reply) {
      notify('Backup settings saved.');
      onSaved(reply);
    }
  };

  return (
    <form class="card" onSubmit={submit} aria-labelledby="backup-settings-title">
      <div class="card-head">
        <CardTitle icon="fa-sliders" id="backup-settings-title">
          Backup settings
        </CardTitle>
      </div>
      <fieldset class="plain-fieldset form-grid" disabled={!canChange}>
        <CheckField label="Automatic backups" checked={draft.enabled} onValue={set('enabled')} className="span-all" />
        <SelectField label="How often" value={draft.interval} onValue={set('interval')} options={INTERVALS} />
        <TextField
          label="Backups kept in each folder"
          hint={`The oldest go first; ${KEEP_LIMITS.min} to ${KEEP_LIMITS.max}.`}
          type="number"
          inputMode="numeric"
          min={KEEP_LIMITS.min}
          max={KEEP_LIMITS.max}
          value={draft.keepCount}
          onValue={set('keepCount')}
        />
        <FolderField
          label="Device folder"
          hint="Where every backup is saved on this PC."
          value={draft.localFolder}
          onValue={set('localFolder')}
          canPick={canChange}
        />
        <FolderField
          label="Second folder"
          hint="A copy off this PC: a shared network folder or a synced cloud-drive folder. Leave empty for none."
          placeholder="None"
          value={draft.networkFolder}
          onValue={set('networkFolder')}
          canPick={canChange}
        >
          <CloudDrives drives={status.detectedDrives ?? []} chosen={draft.networkFolder} onChoose={set('networkFolder')} />
        </FolderField>
        <SecretField
          label="Backup password"
          hint="At least 4 characters. Every backup is locked with it and a restore asks for it: keep it somewhere safe."
          status={{ configured: config.passphraseConfigured === true, tail: '' }}
          value={draft.passphrase}
          onValue={set('passphrase')}
          canClear={false}
        />
        <CheckField
          label="Upload every backup to Remote Cloud"
          checked={draft.remoteCloudEnabled}
          onValue={set('remoteCloudEnabled')}
          className="span-all"
        />
        <TextField
          label="Remote Cloud e-mail"
          hint="The vault account the copies go to; leave empty to keep them under this PC. The copies stay locked with the backup password."
          type="email"
          autocomplete="email"
          value={draft.cloudEmail}
          onValue={set('cloudEmail')}
        />
      </fieldset>
      {canChange ? <FormFooter action={save} label="Save backup settings" icon="fa-floppy-disk" /> : null}
    </form>
  );
}
