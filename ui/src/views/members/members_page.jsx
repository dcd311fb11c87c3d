// Members: find anyone by name, number, code or phone, narrow by status, and act on a membership (card,
// renewal, freeze, unfreeze, check-in). Registration opens from here.
import { useState } from 'preact/hooks';
import { memberAction } from '../../api/club.js';
import { StatusBadge } from '../../components/badge.jsx';
import { EmptyRow } from '../../components/empty_row.jsx';
import { Icon } from '../../components/icon.jsx';
import { Notice } from '../../components/notice.jsx';
import { useAction, useClub } from '../../lib/club_context.js';
import { daysLeftText } from '../../lib/format.js';
import { matchesMember } from '../../lib/text_search.js';
import { MemberCardModal } from './member_card.jsx';
import { RegisterMemberModal } from './register_member.jsx';
import { RenewModal } from './renew_member.jsx';
import { StatusFilter } from './status_filter.jsx';
import { ScreenHead } from '../../components/headings.jsx';
import { ActionsHeader, RowButton } from '../../components/row_button.jsx';

export function MembersPage() {
  const { state, notify } = useClub();
  const [search, setSearch] = useState('');
  const [statuses, setStatuses] = useState([]);
  const [dialog, setDialog] = useState(null);
  const [working, setWorking] = useState(0);
  const toggle = useAction((body) => memberAction(body));

  const shown = state.members.filter(
    (member) => matchesMember(member, search) && (statuses.length === 0 || statuses.includes(member.status)),
  );

  const freezeOrUnfreeze = async (member, action) => {
    setWorking(member.id);
    const reply = await toggle.run({ member_id: member.id, action });
    setWorking(0);
    if (reply)
      notify(
        `${member.full_name}: ${action === 'freeze' ? 'membership frozen' : 'membership unfrozen'} (${reply.member.status}).`,
      );
  };

  return (
    <div class="grid">
      <ScreenHead icon="fa-users" title="Members">
        <button type="button" class="btn" onClick={() => setDialog({ kind: 'register' })}>
          <Icon name="fa-user-plus" />
          <span>Register member</span>
        </button>
      </ScreenHead>
      <section class="card">
        <div class="grid">
          <label class="field">
            <span class="field-label">Search members</span>
            <input
              type="search"
              value={search}
              onInput={(event) => setSearch(event.currentTarget.value)}
              placeholder="Name, member #, QR code or phone"
              autocomplete="off"
            />
          </label>
          <StatusFilter members={state.members} selected={statuses} onChange={setStatuses} />
          <Notice kind="error">{toggle.error}</Notice>
          <div class="table-wrap">
            <table class="data stack" aria-label="Members">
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
                {shown.length === 0 ? (
                  <EmptyRow columns={8}>
                    {state.members.length
                      ? 'No member matches this search.'
                      : 'No members yet: register the first one.'}
                  </EmptyRow>
                ) : null}
                {shown.map((member) => (
                  <tr key={member.id} data-member={member.member_no}>
                    <td>
                      <code>{member.member_no}</code>
                    </td>
                    <td>
                      <strong>{member.full_name}</strong>
                      {member.locker_no ? <div class="small muted">Locker {member.locker_no}</div> : null}
                    </td>
                    <td class="hide-sm">{member.phone}</td>
                    <td class="hide-sm">{member.plan_name}</td>
                    <td class="nowrap">
                      {member.expiry_date}
                      <div class="small muted">{daysLeftText(member.days_left)}</div>
                    </td>
                    <td>
                      <StatusBadge value={member.status} />
                    </td>
                    <td class="num hide-sm">{member.total_checkins}</td>
                    <td class="actions">
                      <RowButton
                        icon="fa-qrcode"
                        label="Card"
                        onClick={() => setDialog({ kind: 'card', member })}
                        aria-label={`Member card of ${member.full_name}`}
                      />
                      <RowButton
                        icon="fa-rotate-right"
                        label="Renew"
                        className=""
                        onClick={() => setDialog({ kind: 'renew', member })}
                        aria-label={`Renew ${member.full_name}`}
                      />
                      {member.status === 'Frozen' ? (
                        <RowButton
                          icon="fa-sun"
                          spin={working === member.id}
                          label="Unfreeze"
                          className="btn-ice"
                          disabled={working === member.id}
                          onClick={() => freezeOrUnfreeze(member, 'unfreeze')}
                          aria-label={`Unfreeze ${member.full_name}`}
                        />
                      ) : (
                        <RowButton
                          icon="fa-snowflake"
                          spin={working === member.id}
                          label="Freeze"
                          disabled={working === member.id}
                          onClick={() => freezeOrUnfreeze(member, 'freeze')}
                          aria-label={`Freeze ${member.full_name}`}
                        />
                      )}
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
          <p class="small muted">
            Showing {shown.length} of {state.members.length} members.
          </p>
        </div>
      </section>
      {dialog?.kind === 'register' ? <RegisterMemberModal onClose={() => setDialog(null)} /> : null}
      {dialog?.kind === 'renew' ? <RenewModal member={dialog.member} onClose={() => setDialog(null)} /> : null}
      {dialog?.kind === 'card' ? <MemberCardModal member={dialog.member} onClose={() => setDialog(null)} /> : null}
    </div>
  );
}
