// One member on one page: who they are and their photo, the details the desk corrects, and what they did at
// the club (visits, payments, PT sessions). Loaded again whenever the club's data changes.
import { useState } from 'preact/hooks';
import { fetchMemberProfile } from '../../../api/member_profile.js';
import { StatusBadge } from '../../../components/badge.jsx';
import { Modal } from '../../../components/modal.jsx';
import { Notice } from '../../../components/notice.jsx';
import { ReceiptModal } from '../../../components/receipt_modal.jsx';
import { useClub } from '../../../lib/club_context.js';
import { daysLeftText } from '../../../lib/format.js';
import { useLatestReply } from '../../../lib/use_latest_reply.js';
import { usePermission } from '../../../lib/staff_context.js';
import { ProfileDetails } from './profile_details.jsx';
import { ProfileHistory } from './profile_history.jsx';
import { ProfilePhoto } from './profile_photo.jsx';

function Summary({ member }) {
  return (
    <div class="profile-summary">
      <div class="profile-name">
        <span class="mono">{member.member_no}</span> <StatusBadge value={member.status} />
      </div>
      <dl class="kv">
        <dt>Plan</dt>
        <dd>{member.plan_name || '—'}</dd>
        <dt>Valid until</dt>
        <dd>
          {member.expiry_date || '—'} <span class="muted small">({daysLeftText(member.days_left)})</span>
        </dd>
        <dt>Visits</dt>
        <dd>{member.total_checkins}</dd>
        <dt>Member since</dt>
        <dd>{String(member.created_at || member.start_date || '').slice(0, 10) || '—'}</dd>
      </dl>
    </div>
  );
}

export function MemberProfile({ memberId, onClose }) {
  const { revision } = useClub();
  const canEdit = usePermission('canEdit');
  // A photo is taken at the counter like a registration: an account that may add records may take one.
  const canTakePhoto = usePermission('canCreate') || canEdit;
  const [receipt, setReceipt] = useState('');
  const profile = useLatestReply(() => fetchMemberProfile(memberId), `${memberId}|${revision}`);
  const reply = profile.reply;
  const member = reply?.member;

  return (
    <Modal title={member?.full_name || 'Member profile'} label="Member profile" wide onClose={onClose}>
      {member ? (
        <>
          <div class="profile-top">
            <ProfilePhoto member={member} hasPhoto={reply.has_photo === true} canChange={canTakePhoto} />
            <Summary member={member} />
          </div>
          <Notice kind="error">{profile.error}</Notice>
          <ProfileDetails member={member} canEdit={canEdit} key={member.id} />
          <ProfileHistory history={reply.history} counts={reply.counts} onReceipt={setReceipt} />
        </>
      ) : profile.error ? (
        <Notice kind="error">{profile.error}</Notice>
      ) : (
        <p class="muted">Loading the member…</p>
      )}
      {receipt ? <ReceiptModal receiptKey={receipt} onClose={() => setReceipt('')} /> : null}
    </Modal>
  );
}
