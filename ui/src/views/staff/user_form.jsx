// One staff account being added or changed: its names, role, PIN, suspension and its own screen and
// action grants when it should not simply follow its role.
import { useState } from 'preact/hooks';
import { CheckField, SelectField, TextField, formSetter } from '../../components/field.jsx';
import { Notice } from '../../components/notice.jsx';
import { PERMISSION_FLAGS } from '../../lib/staff_views.js';
import { screenIds, screenLabel } from './screen_names.js';

const PIN_FORM = /^\d{4,8}$/;

export function UserForm({ user, roles, onDone, onCancel }) {
  const [values, setValues] = useState({
    name: '',
    username: '',
    roleId: roles.find((role) => role.id === 'cashier')?.id ?? roles[0]?.id ?? '',
    active: true,
    useCustomPermissions: false,
    allowedViews: [],
    actions: {},
    ...user,
    pin: '',
  });
  const [error, setError] = useState('');
  const set = formSetter(setValues);
  const toggleView = (id) => (on) =>
    set('allowedViews')(on ? [...values.allowedViews.filter((v) => v !== '*'), id] : values.allowedViews.filter((v) => v !== id));

  const submit = (event) => {
    event.preventDefault();
    if (!values.name.trim() || !values.username.trim()) return setError('Enter the name and the username.');
    if (values.pin.trim() && !PIN_FORM.test(values.pin.trim())) return setError('A PIN is 4 to 8 digits.');
    onDone({ ...values, name: values.name.trim(), username: values.username.trim(), pin: values.pin.trim() });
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
          label="PIN"
          hint={user?.hasPin ? 'Leave blank to keep the current PIN.' : '4 to 8 digits.'}
          type="password"
          inputMode="numeric"
          autoComplete="new-password"
          value={values.pin}
          onValue={set('pin')}
        />
      </div>
      <CheckField label="Suspended" checked={values.active === false} onValue={(on) => set('active')(!on)} />
      <CheckField label="Own permissions instead of the role's" checked={values.useCustomPermissions} onValue={set('useCustomPermissions')} />
      {values.useCustomPermissions ? (
        <fieldset class="staff-grants">
          <legend>Screens</legend>
          {screenIds().map((id) => (
            <CheckField key={id} label={screenLabel(id)} checked={values.allowedViews.includes(id) || values.allowedViews.includes('*')} onValue={toggleView(id)} />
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
      <Notice kind="error">{error}</Notice>
      <div class="form-footer">
        <button type="submit" class="btn">Keep changes</button>
        <button type="button" class="btn btn-secondary" onClick={onCancel}>
          Cancel
        </button>
      </div>
    </form>
  );
}
