// The customer list as the server finds it for what is typed, asked again after a pause in the typing and
// after every change this page makes.
import { useState } from 'preact/hooks';
import { fetchCustomers } from '../../../api/suite.js';
import { useDebounced } from '../../../lib/use_debounced.js';
import { useLatestReply } from '../../../lib/use_latest_reply.js';

// The list lives in one small file on the server; a short pause keeps it to one request per typed word.
const SEARCH_PAUSE_MS = 250;

export function useCustomerList() {
  const [search, setSearch] = useState('');
  const [changes, setChanges] = useState(0);
  const q = useDebounced(search.trim(), SEARCH_PAUSE_MS);
  const list = useLatestReply(() => fetchCustomers(q), `${q}|${changes}`);
  return {
    ...list,
    customers: list.reply?.customers ?? [],
    search,
    setSearch,
    searched: q,
    changed: () => setChanges((count) => count + 1),
  };
}
