// Loads the state document, keeps the last good copy while a reload runs or fails, and refreshes it when the
// window comes back into view and once a minute, so a second desk sees the first desk's work.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { fetchState } from '../api/club.js';

const BACKGROUND_REFRESH_MS = 60_000;

export function useClubState() {
  const [state, setState] = useState(null);
  const [error, setError] = useState('');
  const [loading, setLoading] = useState(false);
  const [loadedAt, setLoadedAt] = useState(null);
  const queue = useRef(Promise.resolve());
  const waiting = useRef(0);

  // Loads run one after another, and each call gets a load that starts after it was asked for, so a change
  // made while an older load is on its way is never answered by that older copy.
  const reload = useCallback(() => {
    waiting.current += 1;
    setLoading(true);
    const load = () =>
      fetchState()
        .then((document) => {
          setState(document);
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

  return { state, error, loading, loadedAt, reload };
}
