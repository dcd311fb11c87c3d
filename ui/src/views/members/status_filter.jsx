// Toggles for the member statuses; none pressed shows everyone.
import { MEMBER_STATUSES } from '../../lib/vocabulary.js';

export function StatusFilter({ members, selected, onChange }) {
  const count = (status) => members.filter((member) => member.status === status).length;
  const flip = (status) =>
    onChange(selected.includes(status) ? selected.filter((value) => value !== status) : [...selected, status]);
  return (
    <div class="chips" role="group" aria-label="Filter by status">
      <button type="button" class="chip" aria-pressed={selected.length === 0} onClick={() => onChange([])}>
        All <span class="count">{members.length}</span>
      </button>
      {MEMBER_STATUSES.map((status) => (
        <button
          type="button"
          class="chip"
          aria-pressed={selected.includes(status)}
          onClick={() => flip(status)}
          key={status}
        >
          {status} <span class="count">{count(status)}</span>
        </button>
      ))}
    </div>
  );
}
