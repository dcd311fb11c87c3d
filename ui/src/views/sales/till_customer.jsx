// Who the sale is for: a member picked by name, number or phone (their number then goes on the receipt and a
// membership in the sale renews them), or any customer's name when the buyer is not a member.
// Enter in the member field never charges the sale: a scanned card code or a typed number that fits one
// member alone picks that member.
import { useState } from 'preact/hooks';
import { fetchMembers } from '../../api/club.js';
import { TextField } from '../../components/field.jsx';
import { Icon } from '../../components/icon.jsx';
import { MemberPicker } from '../../components/member_picker.jsx';
import { StatusBadge } from '../../components/badge.jsx';

export function TillCustomer({ values, set, member, onMember }) {
  const [note, setNote] = useState('');
  const pickTyped = async (event) => {
    if (event.key !== 'Enter' || event.defaultPrevented) return;
    event.preventDefault();
    const typed = values.member_query.trim();
    if (!typed) return;
    try {
      const { members } = await fetchMembers({ q: typed, limit: 2 });
      if (members.length === 1) onMember(members[0]);
      else if (members.length) setNote('Several members match: pick one from the list.');
      else setNote(`No member matches “${typed}”.`);
    } catch (failure) {
      setNote(failure.message);
    }
  };

  if (member) {
    return (
      <div class="till-member span-all" role="group" aria-label="Member">
        <Icon name="fa-id-card" />
        <div class="till-member-text">
          <strong>{member.full_name}</strong>
          <span class="small muted">
            {member.member_no} · {member.plan_name || 'no plan'} · expires {member.expiry_date}
          </span>
        </div>
        <StatusBadge value={member.status} />
        <button type="button" class="btn btn-ghost btn-sm" onClick={() => onMember(null)} aria-label="Remove member">
          <Icon name="fa-xmark" />
          <span class="hide-sm">Remove</span>
        </button>
      </div>
    );
  }
  return (
    <>
      <div onKeyDown={pickTyped}>
        <MemberPicker
          label="Member (optional)"
          value={values.member_query}
          onValue={(typed) => {
            setNote('');
            set('member_query')(typed);
          }}
          onPick={onMember}
          hint={note || 'Name, number, phone or card code'}
        />
      </div>
      <TextField
        label="Customer name"
        value={values.customer_name}
        onValue={set('customer_name')}
        autocomplete="off"
        placeholder="Walk-In Customer"
      />
    </>
  );
}
