// Turning staff access on or off, sign-in at start and the idle lock. Turning it on needs an active Owner /
// Administrator account with a PIN; while none has one, the form asks for that account's PIN beside the
// switch and sets it in the same save.
import { useState } from 'preact/hooks';
import { BusyButton } from '../../components/busy_button.jsx';
import { CheckField, TextField } from '../../components/field.jsx';
import { CardTitle } from '../../components/headings.jsx';
import { Notice } from '../../components/notice.jsx';
import { useStaff } from '../../lib/staff_context.js';
import { isActiveAdministratorAccount } from '../../lib/staff_views.js';
import { ApprovalPinField } from './approval_pin_field.jsx';
import { PIN_FORM_ERROR, isPinForm, useStaffSave } from './staff_save.js';

const SAVED = 'Staff access saved.';

const draftOf = (config) => ({
  enabled: config.enabled === true,
  requireLoginOnStart: config.requireLoginOnStart === true,
  autoLockMinutes: String(config.autoLockMinutes ?? 0),
});

const wholeMinutes = (text) => Math.max(0, Math.trunc(Number(text) || 0));

export function AccessForm() {
  const { config } = useStaff();
  const users = config.users ?? [];
  const saving = useStaffSave();
  const [draft, setDraft] = useState(() => draftOf(config));
  const [ownerPin, setOwnerPin] = useState('');
  const [saved, setSaved] = useState('');
  const set = (key) => (value) => setDraft((current) => ({ ...current, [key]: value }));

  const administrators = users.filter(isActiveAdministratorAccount);
  const owner = administrators[0];
  const askOwnerPin = draft.enabled && owner && !administrators.some((user) => user.hasPin);

  const submit = async (event) => {
    event.preventDefault();
    setSaved('');
    const pin = askOwnerPin ? ownerPin.trim() : '';
    if (pin && !isPinForm(pin)) return saving.setError(PIN_FORM_ERROR);
    const switches = { ...draft, autoLockMinutes: wholeMinutes(draft.autoLockMinutes) };
    const withOwnerPin = (saved) => saved.map((user) => (user.id === owner.id ? { ...user, pin } : user));
    const changesOf = (base) => (pin ? { ...switches, users: withOwnerPin(base.users ?? []) } : switches);
    const reply = await saving.save(changesOf, undefined, SAVED);
    if (reply) {
      setDraft(draftOf(reply));
      setOwnerPin('');
      setSaved(SAVED);
    }
  };

  return (
    <form class="card" aria-label="Staff access" onSubmit={submit}>
      <div class="card-head">
        <CardTitle icon="fa-lock" id="staff-access-title">
          Staff access
        </CardTitle>
      </div>
      <CheckField label="Staff access on (sign-in with PIN)" checked={draft.enabled} onValue={set('enabled')} />
      <CheckField label="Ask for sign-in when the program starts" checked={draft.requireLoginOnStart} onValue={set('requireLoginOnStart')} />
      <div class="form-grid">
        {askOwnerPin ? (
          <TextField
            label={`Sign-in PIN for ${owner.name}`}
            hint="Staff access needs an Owner / Administrator account with a PIN: 4 to 8 digits, typed at sign-in."
            type="password"
            inputMode="numeric"
            autoComplete="new-password"
            value={ownerPin}
            onValue={setOwnerPin}
          />
        ) : null}
        <TextField
          label="Lock after idle minutes"
          hint="Signs the desk out after this many minutes without use; 0 never locks."
          type="number"
          min="0"
          step="1"
          value={draft.autoLockMinutes}
          onValue={set('autoLockMinutes')}
        />
        <ApprovalPinField approval={saving.approval} />
      </div>
      <Notice kind="error">{saving.error}</Notice>
      <Notice kind="ok">{saved}</Notice>
      <div class="btn-row">
        <BusyButton busy={saving.busy} icon="fa-floppy-disk">
          Save staff access
        </BusyButton>
      </div>
    </form>
  );
}
