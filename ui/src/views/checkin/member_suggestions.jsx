// While a name or phone is typed, the matching members are offered; picking one checks that member in
// (the desk's "search" method) instead of leaving the match to the server's first hit.
import { StatusBadge } from '../../components/badge.jsx';
import { useClub } from '../../lib/club_context.js';
import { matchesMember } from '../../lib/text_search.js';

const SHOWN = 5;

export function MemberSuggestions({ query, onPick }) {
  const { state } = useClub();
  const text = query.trim();
  if (text.length < 2) return null;
  const matches = state.members.filter((member) => matchesMember(member, text)).slice(0, SHOWN);
  if (matches.length === 0) return null;
  return (
    <div class="suggestions" aria-label="Matching members">
      {matches.map((member) => (
        <button type="button" class="btn btn-secondary suggestion" key={member.id} onClick={() => onPick(member)}>
          <span>
            {member.full_name}{' '}
            <span class="muted small">
              {member.member_no} · {member.phone}
            </span>
          </span>
          <StatusBadge value={member.status} />
        </button>
      ))}
    </div>
  );
}
