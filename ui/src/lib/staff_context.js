// The staff access configuration and the signed-in account, shared by the frame and the staff screen.
import { createContext } from 'preact';
import { useCallback, useContext, useEffect, useState } from 'preact/hooks';
import { onSignInRequired, setStaffToken } from '../api/client.js';
import { fetchStaffConfig, signOut } from '../api/staff.js';

export const StaffContext = createContext(null);

export function useStaff() {
  return useContext(StaffContext);
}

// Loads the configuration once, again whenever the server asks for a sign-in, and takes in the copies that
// sign-in and saving hand back (with their token).
export function useStaffAccess() {
  const [config, setConfig] = useState(null);
  const [error, setError] = useState('');

  const accept = useCallback((next) => {
    if (next?.token) setStaffToken(next.token);
    setConfig(next);
  }, []);

  const refresh = useCallback(
    () =>
      fetchStaffConfig()
        .then((next) => {
          // A token the server no longer knows (a restart, a suspended account) is dropped.
          if (next.enabled && !next.currentUser) setStaffToken('');
          accept(next);
          setError('');
        })
        .catch((failure) => setError(failure.message)),
    [accept],
  );

  useEffect(() => {
    refresh();
    return onSignInRequired(() => {
      setStaffToken('');
      refresh();
    });
  }, [refresh]);

  const leave = useCallback(async () => {
    try {
      await signOut();
    } finally {
      setStaffToken('');
      await refresh();
    }
  }, [refresh]);

  const signInNeeded = Boolean(config?.enabled && !config?.currentUser);
  return { config, error, accept, refresh, signOut: leave, signInNeeded };
}
