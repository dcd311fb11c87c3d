// The Remote Cloud card: the copies the vendor's vault keeps of this club's backups, listed for an account
// e-mail and the backup password (the vault knows the club by both; blank fields take the saved ones), each
// restorable into this desk or deletable from the vault once confirmed. The copies are the encrypted backup
// files themselves, so a restore still needs the password they were made with.
import { useState } from 'preact/hooks';
import { deleteVaultCopy, listVaultCopies, restoreVaultCopy } from '../../../api/cloud_vault.js';
import { BusyButton } from '../../../components/busy_button.jsx';
import { useConfirmation } from '../../../components/confirm_dialog.jsx';
import { TextField } from '../../../components/field.jsx';
import { CardTitle } from '../../../components/headings.jsx';
import { Notice } from '../../../components/notice.jsx';
import { CloudVaultTable } from './cloud_vault_table.jsx';

export function CloudVaultCard({ config, canChange, onRestore }) {
  const [email, setEmail] = useState(String(config.cloudEmail ?? ''));
  const [password, setPassword] = useState('');
  const [copies, setCopies] = useState(null);
  const [listing, setListing] = useState(false);
  const [deleting, setDeleting] = useState('');
  const [error, setError] = useState('');
  const [done, setDone] = useState('');
  const { dialog, ask } = useConfirmation();
  const passwordSet = config.passphraseConfigured === true;

  // The account the list was made for, so Restore and Delete act on the vault that was shown.
  const [shownFor, setShownFor] = useState(null);

  const list = async (account = { email: email.trim(), password: password.trim() }) => {
    setListing(true);
    setError('');
    try {
      const reply = await listVaultCopies(account.email, account.password);
      setCopies(Array.isArray(reply.backups) ? reply.backups : []);
      setShownFor(account);
    } catch (failure) {
      setCopies(null);
      setError(failure.message);
    } finally {
      setListing(false);
    }
  };

  const submit = (event) => {
    event.preventDefault();
    setDone('');
    list();
  };

  const restore = (copy) =>
    onRestore({
      name: copy.filename,
      // A password typed in the dialog wins over the one the list was shown with.
      restore: (typed) => restoreVaultCopy(copy.id, shownFor.email, typed || shownFor.password),
    });

  const remove = async (copy) => {
    const yes = await ask({
      title: 'Delete a Remote Cloud copy',
      body: (
        <p>
          Delete <strong class="backup-name">{copy.filename}</strong> from Remote Cloud? The copy cannot be brought
          back; the backups on this PC stay as they are.
        </p>
      ),
      confirmLabel: 'Delete from Remote Cloud',
      danger: true,
    });
    if (!yes) return;
    setDeleting(copy.id);
    setError('');
    setDone('');
    try {
      await deleteVaultCopy(copy.id, shownFor.email, shownFor.password);
      setDone(`${copy.filename} was deleted from Remote Cloud.`);
      await list(shownFor);
    } catch (failure) {
      setError(failure.message);
    } finally {
      setDeleting('');
    }
  };

  return (
    <section class="card" aria-labelledby="cloud-vault-title">
      <div class="card-head">
        <CardTitle icon="fa-cloud" id="cloud-vault-title">
          Remote Cloud
        </CardTitle>
      </div>
      <div class="grid">
        <form class="form-grid" onSubmit={submit} aria-label="Remote Cloud account">
          <TextField
            label="Remote Cloud e-mail"
            hint="The account the copies are kept under. Leave empty for copies kept under this PC."
            type="email"
            autocomplete="email"
            value={email}
            onValue={setEmail}
          />
          <TextField
            label="Backup password"
            hint={
              passwordSet
                ? 'Leave empty to use the saved backup password.'
                : 'The password the backups were made with (at least 4 characters).'
            }
            type="password"
            autocomplete="off"
            value={password}
            onValue={setPassword}
          />
          <div class="btn-row span-all">
            <BusyButton busy={listing} icon="fa-cloud-arrow-down" busyText="Asking Remote Cloud…">
              Show vault copies
            </BusyButton>
          </div>
        </form>
        {config.lastCloudBackupAt ? (
          <p class="small muted">Last upload: {config.lastCloudBackupAt}</p>
        ) : null}
        <Notice kind="error">{error}</Notice>
        <Notice kind="ok">{done}</Notice>
        {copies ? (
          <CloudVaultTable
            copies={copies}
            canChange={canChange}
            deleting={deleting}
            onRestore={restore}
            onDelete={remove}
          />
        ) : null}
      </div>
      {dialog}
    </section>
  );
}
