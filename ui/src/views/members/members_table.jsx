// One page of members with each row's actions: profile (the name opens it too), card, renewal, and freeze or
// unfreeze for accounts that may edit memberships. The actions column stays in view even when long names push
// the table wider than the screen.
import { StatusBadge } from '../../components/badge.jsx';
import { EmptyRow } from '../../components/empty_row.jsx';
import { ActionsHeader, RowButton } from '../../components/row_button.jsx';
import { daysLeftText } from '../../lib/format.js';

function FreezeButton({ member, working, onFreeze }) {
  const frozen = member.status === 'Frozen';
  const action = frozen ? 'unfreeze' : 'freeze';
  const label = frozen ? 'Unfreeze' : 'Freeze';
  return (
    <RowButton
      icon={frozen ? 'fa-sun' : 'fa-snowflake'}
      spin={working}
      label={label}
      className={frozen ? 'btn-ice' : 'btn-secondary'}
      disabled={working}
      onClick={() => onFreeze(member, action)}
      aria-label={`${label} ${member.full_name}`}
    />
  );
}

export function MembersTable({ members, emptyText, busy, canEdit, working, onProfile, onCard, onRenew, onFreeze }) {
  return (
    <div class="table-wrap">
      <table class="data stack members-table" aria-label="Members" aria-busy={busy ? 'true' : 'false'}>
        <thead>
          <tr>
            <th>Member #</th>
            <th>Name</th>
            <th class="hide-sm">Phone</th>
            <th class="hide-sm">Plan</th>
            <th>Expiry</th>
            <th>Status</th>
            <th class="num hide-sm">Visits</th>
            <ActionsHeader />
          </tr>
        </thead>
        <tbody>
          {members.length === 0 ? <EmptyRow columns={8}>{emptyText}</EmptyRow> : null}
          {members.map((member) => (
            <tr key={member.id} data-member={member.member_no}>
              <td>
                <code>{member.member_no}</code>
              </td>
              <td>
                <button type="button" class="link-button" onClick={() => onProfile(member)}>
                  <strong>{member.full_name}</strong>
                </button>
                {member.locker_no ? <div class="small muted">Locker {member.locker_no}</div> : null}
              </td>
              <td class="hide-sm">{member.phone}</td>
              <td class="hide-sm">{member.plan_name}</td>
              <td>
                <span class="nowrap">{member.expiry_date}</span>
                <div class="small muted">{daysLeftText(member.days_left)}</div>
              </td>
              <td>
                <StatusBadge value={member.status} />
              </td>
              <td class="num hide-sm">{member.total_checkins}</td>
              <td class="actions">
                <RowButton
                  icon="fa-id-badge"
                  label="Profile"
                  onClick={() => onProfile(member)}
                  aria-label={`Profile of ${member.full_name}`}
                />
                <RowButton
                  icon="fa-qrcode"
                  label="Card"
                  onClick={() => onCard(member)}
                  aria-label={`Member card of ${member.full_name}`}
                />
                <RowButton
                  icon="fa-rotate-right"
                  label="Renew"
                  className=""
                  onClick={() => onRenew(member)}
                  aria-label={`Renew ${member.full_name}`}
                />
                {canEdit ? <FreezeButton member={member} working={working === member.id} onFreeze={onFreeze} /> : null}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
