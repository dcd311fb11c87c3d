// One staff account being added or changed: its names, role, sign-in PIN, suspension and its own screen and
// action grants when it should not simply follow its role. Its button saves the account on the server.
import { useState } from 'preact/hooks';
import { BusyButton } from '../../components/busy_button.jsx';
import { CheckField, SelectField, TextField, formSetter } from '../../components/field.jsx';
import { Notice } from '../../components/notice.jsx';
import { PERMISSION_FLAGS } from '../../lib/staff_views.js';
import { SUITE_TABS } from '../suite/suite_tabs.js';
import { ApprovalPinField } from './approval_pin_field.jsx';
import { screenIds, screenLabel } from './screen_names.js';
import { PIN_FORM_ERROR, isPinForm } from './staff_save.js';

const grantList = (list) => (Array.isArray(list) ? list : []);

// saving is the screen's save of this form (useStaffSave); onSave(user) sends the account through it.
export function UserForm({ user, roles, saving, onSave, onCancel }) {
  const [values, setValues] = useState({
    name: '',
    username: '',
    roleId: roles.find((role) => role.id === 'cashier')?.id ?? roles[0]?.id ?? '',
    active: true,
    useCustomPermissions: false,
    allowedViews: [],
    allowedSuiteTabs: [],
    actions: {},
    ...user,
    pin: '',
  });
  const set = formSetter(setValues);
  // Ticking one grant of a "*" list narrows it to what is ticked.
  const toggleGrant = (key, id) => (on) =>
    set(key)(on ? [...grantList(values[key]).filter((v) => v !== '*'), id] : grantList(values[key]).filter((v) => v !== id));
  const granted = (key, id) => grantList(values[key]).includes(id) || grantList(values[key]).includes('*');

  const submit = (event) => {
    event.preventDefault();
    if (saving.busy) return;
    if (!values.name.trim() || !values.username.trim()) return saving.setError('Enter the name and the username.');
    if (values.pin.trim() && !isPinForm(values.pin.trim())) return saving.setError(PIN_FORM_ERROR);
    onSave({ ...values, name: values.name.trim(), username: values.username.trim(), pin: values.pin.trim() });
  };

  return (
    <form class="card staff-user-form" aria-label={user?.username ? `Edit ${user.name}` : 'New staff user'} onSubmit={submit}>
      <div class="form-grid">
        <TextField label="Name" value={values.name} onValue={set('name')} />
        <TextField label="Username" value={values.username} onValue={set('username')} autoComplete="off" />
        <SelectField
          label="Role"
          value={values.roleId}
          onValue={set('roleId')}
          options={roles.map((role) => ({ value: role.id, label: role.name }))}
        />
        <TextField
          label="Sign-in PIN"
          hint={user?.hasPin ? 'This person types it to sign in. Leave blank to keep the current PIN.' : 'This person types it to sign in: 4 to 8 digits.'}
          type="password"
          inputMode="numeric"
          autoComplete="new-password"
          value={values.pin}
          onValue={set('pin')}
        />
        <ApprovalPinField approval={saving.approval} />
      </div>
      <CheckField label="Suspended" checked={values.active === false} onValue={(on) => set('active')(!on)} />
      <CheckField label="Own permissions instead of the role's" checked={values.useCustomPermissions} onValue={set('useCustomPermissions')} />
      {values.useCustomPermissions ? (
        <fieldset class="staff-grants">
          <legend>Screens</legend>
          {screenIds().map((id) => (
            <CheckField key={id} label={screenLabel(id)} checked={granted('allowedViews', id)} onValue={toggleGrant('allowedViews', id)} />
          ))}
          <legend>Suite pages</legend>
          {SUITE_TABS.map(({ id, label }) => (
            <CheckField key={id} label={label} checked={granted('allowedSuiteTabs', id)} onValue={toggleGrant('allowedSuiteTabs', id)} />
          ))}
          <legend>Actions</legend>
          {PERMISSION_FLAGS.map(([flag, label]) => (
            <CheckField
              key={flag}
              label={label}
              checked={values.actions?.[flag] === true}
              onValue={(on) => set('actions')({ ...values.actions, [flag]: on })}
            />
          ))}
        </fieldset>
      ) : null}
      <Notice kind="error">{saving.error}</Notice>
      <div class="btn-row">
        <BusyButton busy={saving.busy} icon="fa-floppy-disk">
          Save user
        </BusyButton>
        <button type="button" class="btn btn-secondary" onClick={onCancel}>
          Cancel
        </button>
      </div>
    </form>
  );
}
