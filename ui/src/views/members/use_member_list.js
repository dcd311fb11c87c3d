// The members screen's list: what is typed, the status chips and the sort choice, turned into one page of
// members asked from the server. The page starts over at the top when the search, filter or sort changes,
// and is asked again whenever the club's data changes (an action here, another desk's work).
import { useEffect, useState } from 'preact/hooks';
import { fetchMembers } from '../../api/club.js';
import { useClub } from '../../lib/club_context.js';
import { useDebounced } from '../../lib/use_debounced.js';
import { useLatestReply } from '../../lib/use_latest_reply.js';

export const PAGE_SIZE = 50;
// Long enough to let a typed word settle, short enough that results follow the typing.
const SEARCH_PAUSE_MS = 50;

export const SORTS = [
  { value: 'newest', label: 'Newest first' },
  { value: 'name', label: 'Name' },
  { value: 'expiry', label: 'Expiry date' },
  { value: 'number', label: 'Member #' },
];

export function useMemberList() {
  const { revision } = useClub();
  const [search, setSearch] = useState('');
  const [statuses, setStatuses] = useState([]);
  const [sort, setSort] = useState('newest');
  const q = useDebounced(search.trim(), SEARCH_PAUSE_MS);
  const filter = JSON.stringify([q, statuses, sort]);
  // The offset belongs to the filter it was chosen under; a new filter reads as offset 0 at once, without a
  // request for the old offset first.
  const [paging, setPaging] = useState({ filter, offset: 0 });
  const offset = paging.filter === filter ? paging.offset : 0;
  const list = useLatestReply(
    () => fetchMembers({ q, statuses, sort, offset, limit: PAGE_SIZE }),
    `${filter}|${offset}|${revision}`,
  );

  // A change can leave the page past the end (the last frozen member of the Frozen filter's last page
  // unfrozen): step back to the page that is last now.
  const total = list.reply?.total ?? 0;
  useEffect(() => {
    if (list.reply && offset > 0 && offset >= total) {
      setPaging({ filter, offset: Math.max(0, Math.ceil(total / PAGE_SIZE) - 1) * PAGE_SIZE });
    }
  }, [list.reply]);

  return {
    search,
    setSearch,
    statuses,
    setStatuses,
    sort,
    setSort,
    offset,
    goToOffset: (next) => setPaging({ filter, offset: Math.max(0, next) }),
    ...list,
  };
}
