// The staff access configuration and the signed-in account, shared by the frame and the staff screen.
import { createContext } from 'preact';
import { useCallback, useContext, useEffect, useRef, useState } from 'preact/hooks';
import { onSignInRequired, setStaffToken, staffToken } from '../api/client.js';
import { fetchStaffConfig, signOut } from '../api/staff.js';
import { plural } from './format.js';
import { useIdleLock } from './idle_lock.js';
import { mayDo } from './staff_views.js';

export const StaffContext = createContext(null);

export function useStaff() {
  return useContext(StaffContext);
}

// Whether the desk's account may do what the flag names (always, with staff access off).
export function usePermission(flag) {
  return mayDo(useStaff()?.config, flag);
}

const signedInUser = (config) => (config?.enabled ? config.currentUser : null);

// Takes in a copy of the configuration with the token it was asked with: a token the server no longer knows
// (a restart, a suspended account, a sign-out elsewhere) is dropped, a new one is kept.
function keepToken(next) {
  if (next?.enabled && !next.currentUser) setStaffToken('');
  else if (next?.token) setStaffToken(next.token);
}

// Loads the configuration once, again whenever the server asks for a sign-in, and takes in the copies that
// sign-in and saving hand back (with their token). Signs the desk out after the configured idle minutes.
export function useStaffAccess() {
  const [config, setConfig] = useState(null);
  const [error, setError] = useState('');
  // Shown on the sign-in screen: why the desk was locked, or that a change was saved as the session ended.
  const [signInNote, setSignInNote] = useState('');
  const [lastUserId, setLastUserId] = useState('');
  // Counts sign-ins, saves and sign-outs. A configuration asked for before one of them describes the old
  // session, so its reply must not undo the new one (a refused load during sign-in asks for one).
  const sessionChanges = useRef(0);
  const latest = useRef(config);
  latest.current = config;

  const take = (next) => {
    keepToken(next);
    latest.current = next;
    setConfig(next);
  };

  const accept = useCallback((next, note = '') => {
    sessionChanges.current += 1;
    take(next);
    setSignInNote(note);
  }, []);

  const refresh = useCallback(() => {
    const asked = sessionChanges.current;
    return fetchStaffConfig()
      .then((next) => {
        if (asked !== sessionChanges.current) return;
        take(next);
        setError('');
      })
      .catch((failure) => setError(failure.message));
  }, []);

  // The server checks the token itself: a request refused for want of a sign-in may have carried a token
  // that a sign-in has replaced since.
  useEffect(() => {
    refresh();
    return onSignInRequired(refresh);
  }, [refresh]);

  // The desk is locked at once, before the server hears of it, so a slow or absent server never leaves it
  // open.
  const leave = useCallback(
    async (note = '') => {
      const token = staffToken();
      sessionChanges.current += 1;
      setStaffToken('');
      const leaving = latest.current?.currentUser;
      if (leaving) setLastUserId(leaving.id);
      setConfig((current) => current && { ...current, currentUser: null });
      setSignInNote(note);
      try {
        if (token) await signOut(token);
      } catch {
        // the session ends with the program anyway, and this desk no longer holds its token
      }
      await refresh();
    },
    [refresh],
  );

  const user = signedInUser(config);
  const idleMinutes = user ? Math.max(0, Number(config.autoLockMinutes) || 0) : 0;
  const lock = useCallback(
    () => leave(`This desk locked itself after ${plural(idleMinutes, 'minute')} without use.`),
    [leave, idleMinutes],
  );
  useIdleLock(idleMinutes, lock);

  const signInNeeded = Boolean(config?.enabled && !config?.currentUser);
  // The newest copy, even before the screen has drawn it: a save builds on the one before it.
  const latestConfig = useCallback(() => latest.current, []);

  return { config, latestConfig, error, accept, refresh, signOut: leave, signInNeeded, signInNote, lastUserId };
}
