// Members: find anyone by name, number, code or phone, narrow by status, sort, and act on a membership
// (card, renewal, freeze, unfreeze). The server searches and pages the list, so a club of any size opens
// at once. Registration opens from here.
import { useState } from 'preact/hooks';
import { memberAction } from '../../api/club.js';
import { SelectField } from '../../components/field.jsx';
import { ScreenHead } from '../../components/headings.jsx';
import { Icon } from '../../components/icon.jsx';
import { Notice } from '../../components/notice.jsx';
import { useAction, useClub } from '../../lib/club_context.js';
import { usePermission } from '../../lib/staff_context.js';
import { MemberCardModal } from './member_card.jsx';
import { MembersPager } from './members_pager.jsx';
import { MembersTable } from './members_table.jsx';
import { openMemberProfile } from './profile/profile_address.js';
import { RegisterMemberModal } from './register_member.jsx';
import { RenewModal } from './renew_member.jsx';
import { StatusFilter } from './status_filter.jsx';
import { PAGE_SIZE, SORTS, useMemberList } from './use_member_list.js';

function emptyText(list) {
  if (!list.reply) return list.loading ? 'Loading members…' : 'The members could not be loaded.';
  const nobody = list.reply.counts?.all === 0 && !list.search.trim();
  return nobody ? 'No members yet: register the first one.' : 'No member matches this search.';
}

export function MembersPage() {
  const { notify } = useClub();
  const list = useMemberList();
  const canEdit = usePermission('canEdit');
  const [dialog, setDialog] = useState(null);
  const [working, setWorking] = useState(0);
  const toggle = useAction((body) => memberAction(body));
  const members = list.reply?.members ?? [];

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
          <div class="members-controls">
            <label class="field members-search">
              <span class="field-label">Search members</span>
              <input
                type="search"
                value={list.search}
                onInput={(event) => list.setSearch(event.currentTarget.value)}
                placeholder="Name, member #, QR code or phone"
                autocomplete="off"
              />
            </label>
            <SelectField label="Sort by" value={list.sort} onValue={list.setSort} options={SORTS} />
          </div>
          <StatusFilter counts={list.reply?.counts} selected={list.statuses} onChange={list.setStatuses} />
          <Notice kind="error">{toggle.error || list.error}</Notice>
          <MembersTable
            members={members}
            emptyText={emptyText(list)}
            busy={list.loading}
            canEdit={canEdit}
            working={working}
            onProfile={(member) => openMemberProfile(member.id)}
            onCard={(member) => setDialog({ kind: 'card', member })}
            onRenew={(member) => setDialog({ kind: 'renew', member })}
            onFreeze={freezeOrUnfreeze}
          />
          {list.reply ? (
            <MembersPager
              offset={list.reply.offset}
              shown={members.length}
              total={list.reply.total}
              pageSize={PAGE_SIZE}
              busy={list.loading}
              onGo={list.goToOffset}
            />
          ) : null}
        </div>
      </section>
      {dialog?.kind === 'register' ? <RegisterMemberModal onClose={() => setDialog(null)} /> : null}
      {dialog?.kind === 'renew' ? <RenewModal member={dialog.member} onClose={() => setDialog(null)} /> : null}
      {dialog?.kind === 'card' ? <MemberCardModal member={dialog.member} onClose={() => setDialog(null)} /> : null}
    </div>
  );
}
