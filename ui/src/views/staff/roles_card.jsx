// The roles and what each may do: its screen set and its eight action flags. The owner role keeps full
// access whatever is ticked, so its row is shown but not editable.
import { CardTitle } from '../../components/headings.jsx';
import { PERMISSION_FLAGS } from '../../lib/staff_views.js';

const VIEW_CHOICES = [
  ['*', 'Every screen'],
  ['__preset_frontdesk__', 'Front desk'],
  ['__preset_finance__', 'Finance'],
  ['0', 'Dashboard only'],
];

export function RolesCard({ roles, onChange }) {
  const change = (index, patch) => onChange(roles.map((role, at) => (at === index ? { ...role, ...patch } : role)));
  return (
    <section class="card" aria-labelledby="roles-title">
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
    </section>
  );
}
