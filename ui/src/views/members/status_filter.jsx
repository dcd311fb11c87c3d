// Toggles for the member statuses; none pressed shows everyone. The counts are the server's, over the
// members the search matches, so each chip says what pressing it would show.
import { MEMBER_STATUSES } from '../../lib/vocabulary.js';

function Count({ value }) {
  return <span class="count">{value ?? '…'}</span>;
}

export function StatusFilter({ counts, selected, onChange }) {
  const flip = (status) =>
    onChange(selected.includes(status) ? selected.filter((value) => value !== status) : [...selected, status]);
  return (
    <div class="chips" role="group" aria-label="Filter by status">
      <button type="button" class="chip" aria-pressed={selected.length === 0} onClick={() => onChange([])}>
        All <Count value={counts?.all} />
      </button>
      {MEMBER_STATUSES.map((status) => (
        <button
          type="button"
          class="chip"
          aria-pressed={selected.includes(status)}
          onClick={() => flip(status)}
          key={status}
        >
          {status} <Count value={counts?.[status]} />
        </button>
      ))}
    </div>
  );
}
