// Who the sale is for: a member picked by name, number or phone (their number then goes on the receipt and a
// membership in the sale renews them), or any customer's name when the buyer is not a member.
import { TextField } from '../../components/field.jsx';
import { Icon } from '../../components/icon.jsx';
import { MemberPicker } from '../../components/member_picker.jsx';
import { StatusBadge } from '../../components/badge.jsx';

export function TillCustomer({ values, set, member, onMember }) {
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
      <MemberPicker
        label="Member (optional)"
        value={values.member_query}
        onValue={set('member_query')}
        onPick={onMember}
        hint="Name, number or phone; Down and Enter pick"
      />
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
