// Staff & roles: who may use the desk and what each may open or do, turning staff access on, and the audit
// trail. Changes are gathered here and sent together, since the server replaces users and roles as a whole.
import { useState } from 'preact/hooks';
import { saveStaffAccess } from '../../api/staff.js';
import { BusyButton } from '../../components/busy_button.jsx';
import { CheckField, TextField } from '../../components/field.jsx';
import { CardTitle, ScreenHead } from '../../components/headings.jsx';
import { Icon } from '../../components/icon.jsx';
import { Notice } from '../../components/notice.jsx';
import { useStaff } from '../../lib/staff_context.js';
import { AuditCard } from './audit_card.jsx';
import { RolesCard } from './roles_card.jsx';
import { UserForm } from './user_form.jsx';

const draftOf = (config) => ({
  enabled: config.enabled === true,
  requireLoginOnStart: config.requireLoginOnStart === true,
  autoLockMinutes: config.autoLockMinutes ?? 0,
  roles: config.roles ?? [],
  users: config.users ?? [],
});

function UsersTable({ users, roles, onEdit }) {
  const roleName = (id) => roles.find((role) => role.id === id)?.name ?? id;
  return (
    <div class="table-wrap">
      <table class="data stack" aria-label="Staff users">
        <thead>
          <tr>
            <th>Name</th>
            <th>Username</th>
            <th>Role</th>
            <th>Status</th>
            <th class="actions">Actions</th>
          </tr>
        </thead>
        <tbody>
          {users.map((user, index) => (
            <tr key={user.id || `new-${index}`}>
              <td>{user.name}</td>
              <td>{user.username}</td>
              <td>{roleName(user.roleId)}</td>
              <td>
                {user.active === false ? 'Suspended' : 'Active'}
                {user.hasPin || user.pin ? '' : ' · no PIN'}
              </td>
              <td class="actions">
                <button type="button" class="btn btn-sm btn-secondary" onClick={() => onEdit(index)} aria-label={`Edit ${user.name}`}>
                  <Icon name="fa-pen" />
                  <span>Edit</span>
                </button>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

export function StaffPage() {
  const { config, accept } = useStaff();
  const [draft, setDraft] = useState(() => draftOf(config));
  const [editing, setEditing] = useState(null);
  const [adminPin, setAdminPin] = useState('');
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState({ kind: 'error', text: '' });
  const set = (key) => (value) => setDraft((current) => ({ ...current, [key]: value }));

  const keepUser = (user) => {
    const users = [...draft.users];
    if (editing === 'new') users.push(user);
    else users[editing] = user;
    set('users')(users);
    setEditing(null);
  };

  const save = async (event) => {
    event.preventDefault();
    setBusy(true);
    setMessage({ kind: 'error', text: '' });
    try {
      const reply = await saveStaffAccess({ ...draft, autoLockMinutes: Number(draft.autoLockMinutes) || 0, adminPin });
      accept(reply);
      setDraft(draftOf(reply));
      setAdminPin('');
      setMessage({ kind: 'ok', text: 'Staff access saved.' });
    } catch (failure) {
      setMessage({ kind: 'error', text: failure.message });
    } finally {
      setBusy(false);
    }
  };

  return (
    <div class="grid">
      <ScreenHead icon="fa-user-shield" title="Staff & roles" />
      <section class="card" aria-labelledby="staff-users-title">
        <div class="card-head">
          <CardTitle icon="fa-users" id="staff-users-title">
            Staff users
          </CardTitle>
          <button type="button" class="btn btn-sm" onClick={() => setEditing('new')}>
            <Icon name="fa-user-plus" />
            <span>Add user</span>
          </button>
        </div>
        {editing !== null ? (
          <UserForm
            key={editing}
            user={editing === 'new' ? null : draft.users[editing]}
            roles={draft.roles}
            onDone={keepUser}
            onCancel={() => setEditing(null)}
          />
        ) : null}
        <UsersTable users={draft.users} roles={draft.roles} onEdit={setEditing} />
      </section>
      <RolesCard roles={draft.roles} onChange={set('roles')} />
      <form class="card" aria-label="Staff access" onSubmit={save}>
        <div class="card-head">
          <CardTitle icon="fa-lock" id="staff-access-title">
            Staff access
          </CardTitle>
        </div>
        <CheckField label="Staff access on (sign-in with PIN)" checked={draft.enabled} onValue={set('enabled')} />
        <CheckField label="Ask for sign-in when the program starts" checked={draft.requireLoginOnStart} onValue={set('requireLoginOnStart')} />
        <div class="form-grid">
          <TextField
            label="Lock after idle minutes"
            hint="0 never locks."
            type="number"
            min="0"
            value={draft.autoLockMinutes}
            onValue={set('autoLockMinutes')}
          />
          <TextField
            label="Administrator PIN"
            hint="Needed when your own account may not manage staff."
            type="password"
            inputMode="numeric"
            autoComplete="off"
            value={adminPin}
            onValue={setAdminPin}
          />
        </div>
        <Notice kind={message.kind}>{message.text}</Notice>
        <div class="form-footer">
          <BusyButton busy={busy} icon="fa-floppy-disk" disabled={busy || editing !== null}>
            Save staff access
          </BusyButton>
        </div>
      </form>
      <AuditCard entries={config.auditLog ?? []} />
    </div>
  );
}
