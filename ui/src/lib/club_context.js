// The state document and the means to change it, shared by every screen. The interface keeps no data of
// its own: after each change it reloads the state document from the server, and "revision" moves so the
// screens that load their own lists (members, the desk's figures) load them again.
import { createContext } from 'preact';
import { useCallback, useContext, useRef, useState } from 'preact/hooks';

export const ClubContext = createContext(null);

export function useClub() {
  return useContext(ClubContext);
}

// Runs one change against the server: tracks the saving state, keeps the server's error message for the
// form to show (the form's own values stay as typed), and reloads the state document and the screens' own
// lists after a success.
// A run asked for while one is still in flight (a double click, Enter pressed twice) sends nothing and
// answers null, as a refusal would: every change the server makes is a new record or a new payment, so a
// second request would be a second sale. The flag is a ref, not the busy state, because both presses can
// arrive before the page has drawn the busy button.
export function useAction(operation) {
  const { reload } = useClub();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const latest = useRef(operation);
  latest.current = operation;
  const inFlight = useRef(false);

  const run = useCallback(
    async (...args) => {
      if (inFlight.current) return null;
      inFlight.current = true;
      setBusy(true);
      setError('');
      try {
        const reply = await latest.current(...args);
        await reload(true);
        return reply;
      } catch (failure) {
        setError(failure.message);
        return null;
      } finally {
        inFlight.current = false;
        setBusy(false);
      }
    },
    [reload],
  );
  return { run, busy, error, setError };
}
