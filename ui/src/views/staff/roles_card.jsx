// The roles and what each may do: its screen set and its action flags. The owner role keeps full
// access whatever is ticked, so its row is shown but not editable. Ticks wait for the card's own button.
import { useState } from 'preact/hooks';
import { BusyButton } from '../../components/busy_button.jsx';
import { CardTitle } from '../../components/headings.jsx';
import { Notice } from '../../components/notice.jsx';
import { useStaff } from '../../lib/staff_context.js';
import { PERMISSION_FLAGS } from '../../lib/staff_views.js';
import { ApprovalPinField } from './approval_pin_field.jsx';
import { useStaffSave } from './staff_save.js';

const VIEW_CHOICES = [
  ['*', 'Every screen'],
  ['__preset_frontdesk__', 'Front desk'],
  ['__preset_finance__', 'Finance'],
  ['0', 'Dashboard only'],
];

const SAVED = 'Roles saved.';

export function RolesCard() {
  const { config } = useStaff();
  const saving = useStaffSave();
  const [roles, setRoles] = useState(() => config.roles ?? []);
  const [saved, setSaved] = useState('');
  const change = (index, patch) => {
    setSaved('');
    setRoles(roles.map((role, at) => (at === index ? { ...role, ...patch } : role)));
  };

  const submit = async (event) => {
    event.preventDefault();
    const reply = await saving.save(() => ({ roles }), 'Updated roles & screen permissions', SAVED);
    if (reply) {
      setRoles(reply.roles ?? []);
      setSaved(SAVED);
    }
  };

  return (
    <form class="card" aria-labelledby="roles-title" onSubmit={submit}>
      <div class="card-head">
        <CardTitle icon="fa-user-shield" id="roles-title">
          Roles
        </CardTitle>
      </div>
      <div class="table-wrap">
        <table class="data" aria-label="Roles">
          <thead>
            <tr>
              <th>Role</th>
              <th>Screens</th>
              {PERMISSION_FLAGS.map(([flag, label]) => (
                <th key={flag}>{label}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {roles.map((role, index) => {
              const locked = role.fullAccess === true;
              const views = Array.isArray(role.allowedViews) ? role.allowedViews : [];
              return (
                <tr key={role.id}>
                  <td>
                    <strong>{role.name}</strong>
                    <div class="muted small">{role.description}</div>
                  </td>
                  <td>
                    <select
                      aria-label={`Screens for ${role.name}`}
                      value={views[0] ?? '0'}
                      disabled={locked}
                      onChange={(event) => change(index, { allowedViews: [event.currentTarget.value] })}
                    >
                      {VIEW_CHOICES.map(([value, label]) => (
                        <option value={value}>{label}</option>
                      ))}
                    </select>
                  </td>
                  {PERMISSION_FLAGS.map(([flag, label]) => (
                    <td key={flag}>
                      <input
                        type="checkbox"
                        aria-label={`${label} for ${role.name}`}
                        checked={locked || role.actions?.[flag] === true}
                        disabled={locked}
                        onChange={(event) => change(index, { actions: { ...role.actions, [flag]: event.currentTarget.checked } })}
                      />
                    </td>
                  ))}
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
      {saving.approval ? (
        <div class="form-grid">
          <ApprovalPinField approval={saving.approval} />
        </div>
      ) : null}
      <Notice kind="error">{saving.error}</Notice>
      <Notice kind="ok">{saved}</Notice>
      <div class="btn-row">
        <BusyButton busy={saving.busy} icon="fa-floppy-disk">
          Save roles
        </BusyButton>
      </div>
    </form>
  );
}
