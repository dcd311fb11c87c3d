// Loads the state document (without the member list, which screens page through on their own), keeps the
// last good copy while a reload runs or fails, and refreshes it when the window comes back into view and once
// a minute, so a second desk sees the first desk's work. The copy is revalidated by its ETag: an unchanged
// document costs the server a 304 and the screens no re-render.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { fetchLightState } from '../api/club.js';

const BACKGROUND_REFRESH_MS = 60_000;

export function useClubState() {
  const [state, setState] = useState(null);
  const [error, setError] = useState('');
  const [loading, setLoading] = useState(false);
  const [loadedAt, setLoadedAt] = useState(null);
  // Counts the times the club's data may have changed: a new document, or a change this desk made. Screens
  // that load their own lists (members, the desk's figures) load them again when it moves.
  const [revision, setRevision] = useState(0);
  const queue = useRef(Promise.resolve());
  const waiting = useRef(0);
  const copy = useRef({ etag: '', document: null });

  // Loads run one after another, and each call gets a load that starts after it was asked for, so a change
  // made while an older load is on its way is never answered by that older copy. A caller that passes
  // anything (an action that changed something, a click on the reload button) has the screens' own lists
  // loaded again too, even when the document itself comes back unchanged.
  const reload = useCallback((afterChange) => {
    waiting.current += 1;
    setLoading(true);
    const load = () =>
      fetchLightState(copy.current.document ? copy.current.etag : '')
        .then((reply) => {
          if (reply.changed) {
            copy.current = { etag: reply.etag, document: reply.body };
            setState(reply.body);
          }
          if (reply.changed || afterChange) setRevision((count) => count + 1);
          setError('');
          setLoadedAt(new Date());
        })
        .catch((failure) => setError(failure.message))
        .finally(() => {
          waiting.current -= 1;
          if (waiting.current === 0) setLoading(false);
        });
    queue.current = queue.current.then(load);
    return queue.current;
  }, []);

  useEffect(() => {
    reload();
    const timer = setInterval(() => document.visibilityState === 'visible' && reload(), BACKGROUND_REFRESH_MS);
    const onVisible = () => document.visibilityState === 'visible' && reload();
    document.addEventListener('visibilitychange', onVisible);
    return () => {
      clearInterval(timer);
      document.removeEventListener('visibilitychange', onVisible);
    };
  }, [reload]);

  return { state, error, loading, loadedAt, reload, revision };
}
