// The business profile: the name, tax PIN, contact and receipt details the suite keeps beside the club's own
// settings. The server stores whatever members it is sent, so the form sends exactly these. Staff without
// the Settings permission see the profile and cannot change it.
import { useState } from 'preact/hooks';
import { fetchBusinessProfile, saveBusinessProfile } from '../../../api/suite.js';
import { TextField, formSetter } from '../../../components/field.jsx';
import { FormFooter } from '../../../components/form_footer.jsx';
import { CardTitle } from '../../../components/headings.jsx';
import { Notice } from '../../../components/notice.jsx';
import { useAction, useClub } from '../../../lib/club_context.js';
import { usePermission } from '../../../lib/staff_context.js';
import { reloadSuiteInfo } from '../../../lib/suite_info.js';
import { useLatestReply } from '../../../lib/use_latest_reply.js';
import { hasChanges, useUnsavedGuard } from '../../../lib/use_unsaved_guard.js';

const FIELDS = [
  { key: 'name', label: 'Business name', className: 'span-all' },
  { key: 'kraPin', label: 'Tax PIN', hint: 'KRA PIN, for example P051234567X' },
  { key: 'vatNumber', label: 'VAT number' },
  { key: 'phone', label: 'Phone', type: 'tel' },
  { key: 'email', label: 'E-mail', inputMode: 'email' },
  { key: 'address', label: 'Address', className: 'span-all' },
  { key: 'website', label: 'Web site', inputMode: 'url' },
  { key: 'receiptNote', label: 'Receipt note', hint: 'A line for the foot of receipts' },
];

const valuesOf = (profile) => Object.fromEntries(FIELDS.map(({ key }) => [key, String(profile?.[key] ?? '')]));

function ProfileForm({ profile, canChange }) {
  const { notify } = useClub();
  const [stored, setStored] = useState(() => valuesOf(profile));
  const [values, setValues] = useState(stored);
  const set = formSetter(setValues);
  useUnsavedGuard(canChange && hasChanges(values, stored));
  const save = useAction(() => saveBusinessProfile(values));

  const submit = async (event) => {
    event.preventDefault();
    const reply = await save.run();
    if (reply) {
      const saved = valuesOf(reply.profile);
      setStored(saved);
      setValues(saved);
      notify(reply.message);
      reloadSuiteInfo();
    }
  };

  return (
    <form class="form" onSubmit={submit} aria-label="Business profile">
      <fieldset class="plain-fieldset form-grid" disabled={!canChange}>
        {FIELDS.map(({ key, ...field }) => (
          <TextField key={key} {...field} value={values[key]} onValue={set(key)} autocomplete="off" />
        ))}
      </fieldset>
      {canChange ? <FormFooter action={save} label="Save business profile" icon="fa-floppy-disk" /> : null}
    </form>
  );
}

export function BusinessProfilePanel() {
  const canChange = usePermission('canManageSettings');
  const { reply, error } = useLatestReply(fetchBusinessProfile, 'profile');

  return (
    <section class="card" aria-labelledby="business-profile-title">
      <div class="card-head">
        <CardTitle icon="fa-building" id="business-profile-title">
          Business profile
        </CardTitle>
      </div>
      {canChange ? null : (
        <Notice kind="info">You can see the profile; changing it needs the Settings permission.</Notice>
      )}
      {reply ? (
        <ProfileForm profile={reply.profile} canChange={canChange} />
      ) : error ? (
        <Notice kind="error">{error}</Notice>
      ) : (
        <p class="muted">Loading the business profile…</p>
      )}
    </section>
  );
}
