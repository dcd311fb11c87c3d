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
export function useAction(operation) {
  const { reload } = useClub();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const latest = useRef(operation);
  latest.current = operation;

  const run = useCallback(
    async (...args) => {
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
        setBusy(false);
      }
    },
    [reload],
  );
  return { run, busy, error, setError };
}
