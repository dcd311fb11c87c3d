// Before a registration is charged: the members who already use the phone typed. A family sharing one phone
// is normal, so this only warns; the desk either opens the member who is already there or registers anyway.
import { useEffect, useRef } from 'preact/hooks';
import { fetchPhoneOwners } from '../../api/member_profile.js';
import { Icon } from '../../components/icon.jsx';

// The members using the phone; none when the phone is blank or the check cannot be made (the registration
// itself then says what is wrong, as it always did).
export async function phoneOwners(phone) {
  const typed = String(phone ?? '').trim();
  if (!typed) return [];
  try {
    const reply = await fetchPhoneOwners(typed);
    return Array.isArray(reply.members) ? reply.members : [];
  } catch {
    return [];
  }
}

const who = (member) => `${member.member_no} ${member.full_name}`;

function ownersText(members) {
  const names = members.map(who);
  const listed = names.length === 1 ? names[0] : `${names.slice(0, -1).join(', ')} and ${names[names.length - 1]}`;
  return `This phone belongs to ${listed}.`;
}

export function PhoneOwnersWarning({ members, busy, onOpen, onRegisterAnyway }) {
  const box = useRef(null);
  useEffect(() => box.current?.scrollIntoView?.({ block: 'nearest' }), []);
  return (
    <div class="notice notice-warn phone-owners" role="alert" ref={box}>
      <Icon name="fa-triangle-exclamation" />
      <div class="grid">
        <strong>{ownersText(members)}</strong>
        <ul class="phone-owner-list">
          {members.map((member) => (
            <li key={member.id}>
              <span>
                {who(member)} <span class="muted small">· {member.status} · until {member.expiry_date}</span>
              </span>
              <button
                type="button"
                class="btn btn-sm"
                onClick={() => onOpen(member)}
                aria-label={members.length === 1 ? undefined : `Open member ${who(member)}`}
              >
                <Icon name="fa-id-badge" />
                <span>Open member</span>
              </button>
            </li>
          ))}
        </ul>
        <div class="btn-row">
          <button type="button" class="btn btn-secondary" onClick={onRegisterAnyway} disabled={busy}>
            <Icon name="fa-user-plus" />
            <span>Register anyway</span>
          </button>
        </div>
      </div>
    </div>
  );
}
