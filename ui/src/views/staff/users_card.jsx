// The staff accounts as the server holds them, and the form that adds or changes one. The form's button saves
// the account at once, so the table only ever lists what the server has kept.
import { useState } from 'preact/hooks';
import { CardTitle } from '../../components/headings.jsx';
import { Icon } from '../../components/icon.jsx';
import { Notice } from '../../components/notice.jsx';
import { useStaff } from '../../lib/staff_context.js';
import { useStaffSave } from './staff_save.js';
import { UserForm } from './user_form.jsx';

const NEW_USER = 'new';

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
          {users.map((user) => (
            <tr key={user.id}>
              <td>{user.name}</td>
              <td>{user.username}</td>
              <td>{roleName(user.roleId)}</td>
              <td>
                {user.active === false ? 'Suspended' : 'Active'}
                {user.hasPin ? '' : ' · no PIN'}
              </td>
              <td class="actions">
                <button type="button" class="btn btn-sm btn-secondary" onClick={() => onEdit(user.id)} aria-label={`Edit ${user.name}`}>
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

export function UsersCard() {
  const { config } = useStaff();
  const users = config.users ?? [];
  const roles = config.roles ?? [];
  const saving = useStaffSave();
  const [editing, setEditing] = useState(null);
  const [saved, setSaved] = useState('');
  const editedUser = editing === NEW_USER ? null : users.find((user) => user.id === editing);

  const open = (id) => {
    saving.setError('');
    setSaved('');
    setEditing(id);
  };

  const saveUser = async (user) => {
    const adding = editing === NEW_USER;
    const withUser = (saved) =>
      adding ? [...saved, user] : saved.map((current) => (current.id === editing ? user : current));
    const done = `${user.name} saved.`;
    const auditNote = `${adding ? 'Added' : 'Updated'} staff user ${user.name} (${user.username})`;
    if (await saving.save((base) => ({ users: withUser(base.users ?? []) }), auditNote, done)) {
      setEditing(null);
      setSaved(done);
    }
  };

  return (
    <section class="card" aria-labelledby="staff-users-title">
      <div class="card-head">
        <CardTitle icon="fa-users" id="staff-users-title">
          Staff users
        </CardTitle>
        <button type="button" class="btn btn-sm" onClick={() => open(NEW_USER)}>
          <Icon name="fa-user-plus" />
          <span>Add user</span>
        </button>
      </div>
      {editing !== null ? (
        <UserForm
          key={editing}
          user={editedUser}
          roles={roles}
          saving={saving}
          onSave={saveUser}
          onCancel={() => setEditing(null)}
        />
      ) : null}
      <Notice kind="ok">{saved}</Notice>
      <UsersTable users={users} roles={roles} onEdit={open} />
    </section>
  );
}
