// The member's own details, and for accounts that may edit, the form that corrects them. Only the fields
// that were changed are sent, so a correction made meanwhile at another desk is not written back over.
import { Fragment } from 'preact';
import { useState } from 'preact/hooks';
import { updateMember } from '../../../api/member_profile.js';
import { TextField, formSetter } from '../../../components/field.jsx';
import { FormFooter } from '../../../components/form_footer.jsx';
import { Icon } from '../../../components/icon.jsx';
import { useAction, useClub } from '../../../lib/club_context.js';
import { hasChanges, useUnsavedGuard } from '../../../lib/use_unsaved_guard.js';

const FIELDS = [
  ['full_name', 'Full name'],
  ['phone', 'Phone'],
  ['locker_no', 'Locker number'],
  ['emergency_contact', 'Emergency contact'],
  ['nfc_qr_code', 'Check-in code'],
];

const editable = (member) => Object.fromEntries(FIELDS.map(([key]) => [key, String(member[key] ?? '')]));

function changedFields(values, baseline) {
  const changed = FIELDS.map(([key]) => key).filter((key) => values[key] !== baseline[key]);
  return Object.fromEntries(changed.map((key) => [key, values[key]]));
}

function DetailsList({ member }) {
  return (
    <dl class="kv profile-kv">
      {FIELDS.map(([key, label]) => (
        <Fragment key={key}>
          <dt>{label}</dt>
          <dd class={key === 'nfc_qr_code' ? 'mono' : ''}>{member[key] || <span class="muted">—</span>}</dd>
        </Fragment>
      ))}
    </dl>
  );
}

function EditForm({ member, onSaved, onCancel }) {
  const { notify } = useClub();
  const [baseline] = useState(() => editable(member));
  const [values, setValues] = useState(baseline);
  const set = formSetter(setValues);
  const changed = hasChanges(values, baseline);
  useUnsavedGuard(changed);
  const save = useAction(() => updateMember({ member_id: member.id, ...changedFields(values, baseline) }));

  const submit = async (event) => {
    event.preventDefault();
    if (!changed) {
      onCancel();
      return;
    }
    const reply = await save.run();
    if (reply) {
      notify(`Details of ${reply.member.full_name} saved.`);
      onSaved(reply.member);
    }
  };

  return (
    <form class="form" onSubmit={submit} aria-label="Edit member details">
      <div class="form-grid">
        {FIELDS.map(([key, label]) => (
          <TextField
            label={label}
            value={values[key]}
            onValue={set(key)}
            type={key === 'phone' ? 'tel' : 'text'}
            autocomplete="off"
            className={key === 'emergency_contact' ? 'span-all' : ''}
            key={key}
          />
        ))}
      </div>
      <FormFooter action={save} label="Save details" icon="fa-floppy-disk">
        <button type="button" class="btn btn-secondary" onClick={onCancel}>
          <span>Cancel</span>
        </button>
      </FormFooter>
    </form>
  );
}

export function ProfileDetails({ member, canEdit }) {
  const [editing, setEditing] = useState(false);
  return (
    <section class="profile-section" aria-labelledby="profile-details-title">
      <div class="card-head">
        <h3 id="profile-details-title">Details</h3>
        {canEdit && !editing ? (
          <button type="button" class="btn btn-sm btn-secondary" onClick={() => setEditing(true)}>
            <Icon name="fa-pen" />
            <span>Edit details</span>
          </button>
        ) : null}
      </div>
      {editing ? (
        <EditForm member={member} onSaved={() => setEditing(false)} onCancel={() => setEditing(false)} />
      ) : (
        <DetailsList member={member} />
      )}
    </section>
  );
}
