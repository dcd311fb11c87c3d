// The audit screen's list: the date range and the words typed, turned into one page of entries asked from the
// server, newest first. A new filter starts at the top; a change to the club's data loads the page again.
import { useState } from 'preact/hooks';
import { fetchAudit } from '../../api/audit.js';
import { useClub } from '../../lib/club_context.js';
import { useDebounced } from '../../lib/use_debounced.js';
import { useLatestReply } from '../../lib/use_latest_reply.js';

export const AUDIT_PAGE_SIZE = 50;
const TYPING_PAUSE_MS = 250;

export function useAuditList() {
  const { revision } = useClub();
  const [from, setFrom] = useState('');
  const [to, setTo] = useState('');
  const [search, setSearch] = useState('');
  const q = useDebounced(search.trim(), TYPING_PAUSE_MS);
  const filter = JSON.stringify([from, to, q]);
  const [paging, setPaging] = useState({ filter, offset: 0 });
  const offset = paging.filter === filter ? paging.offset : 0;
  const list = useLatestReply(
    () => fetchAudit({ from, to, q, offset, limit: AUDIT_PAGE_SIZE }),
    `${filter}|${offset}|${revision}`,
  );
  return {
    from,
    setFrom,
    to,
    setTo,
    search,
    setSearch,
    offset,
    goToOffset: (next) => setPaging({ filter, offset: Math.max(0, next) }),
    ...list,
  };
}
