// While a name or phone is typed, the matching members are offered (asked from the server once typing
// pauses, so a reader's fast keystrokes ask nothing); picking one checks that member in with the desk's
// "Search" method instead of leaving the match to the server's first hit.
import { fetchCheckinCandidates } from '../../api/club.js';
import { StatusBadge } from '../../components/badge.jsx';
import { useDebounced } from '../../lib/use_debounced.js';
import { useLatestReply } from '../../lib/use_latest_reply.js';

const SHOWN = 5;
const TYPING_PAUSE_MS = 180;
const MIN_LENGTH = 2;

const nothing = () => Promise.resolve(null);

export function MemberSuggestions({ query, onPick }) {
  const typed = useDebounced(query.trim(), TYPING_PAUSE_MS);
  // The field is cleared by every check-in: the offers go at once, not after the pause.
  const wanted = query.trim() && typed.length >= MIN_LENGTH ? typed : '';
  const { reply } = useLatestReply(wanted ? () => fetchCheckinCandidates(wanted) : nothing, wanted);
  const matches = (wanted && reply?.members?.slice(0, SHOWN)) || [];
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
