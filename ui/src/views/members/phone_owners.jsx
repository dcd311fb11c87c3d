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

const standing = (member) => `${member.status} · valid until ${member.expiry_date}`;

function OpenButton({ member, named, onOpen }) {
  return (
    <button
      type="button"
      class="btn btn-sm"
      onClick={() => onOpen(member)}
      aria-label={named ? `Open member ${who(member)}` : undefined}
    >
      <Icon name="fa-id-badge" />
      <span>Open member</span>
    </button>
  );
}

export function PhoneOwnersWarning({ members, busy, onOpen, onRegisterAnyway }) {
  const box = useRef(null);
  useEffect(() => box.current?.scrollIntoView?.({ block: 'nearest' }), []);
  const one = members.length === 1;
  return (
    <div class="notice notice-warn phone-owners" role="alert" ref={box}>
      <Icon name="fa-triangle-exclamation" />
      <div class="phone-owners-body">
        <strong>{ownersText(members)}</strong>
        {one ? (
          <span class="small">{standing(members[0])}</span>
        ) : (
          <ul class="phone-owner-list">
            {members.map((member) => (
              <li key={member.id}>
                <span>
                  {who(member)} <span class="small">· {standing(member)}</span>
                </span>
                <OpenButton member={member} named onOpen={onOpen} />
              </li>
            ))}
          </ul>
        )}
        <div class="btn-row">
          {one ? <OpenButton member={members[0]} onOpen={onOpen} /> : null}
          <button type="button" class="btn btn-sm btn-secondary" onClick={onRegisterAnyway} disabled={busy}>
            <Icon name="fa-user-plus" />
            <span>Register anyway</span>
          </button>
        </div>
      </div>
    </div>
  );
}
