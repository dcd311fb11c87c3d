// The desk's own figures from /api/desk: the latest check-ins and today's counts. They are loaded when the
// desk opens, after each check-in (with that member's visits today, for the repeat-scan warning) and
// whenever the club's data changes, never through the state document.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { fetchDesk } from '../../api/club.js';
import { useClub } from '../../lib/club_context.js';

export const LATEST_SHOWN = 12;

export function useDeskFigures() {
  const { revision } = useClub();
  const [figures, setFigures] = useState(null);
  const [error, setError] = useState('');
  const asked = useRef(0);

  // Resolves with this call's reply even when a newer call has overtaken it; only the newest is shown.
  const refresh = useCallback(async (memberId = 0) => {
    const call = ++asked.current;
    try {
      const reply = await fetchDesk({ limit: LATEST_SHOWN, memberId });
      if (call === asked.current) {
        setFigures(reply);
        setError('');
      }
      return reply;
    } catch (failure) {
      if (call === asked.current) setError(failure.message);
      return null;
    }
  }, []);

  useEffect(() => {
    refresh();
  }, [revision, refresh]);

  return { figures, error, refresh };
}
