// The Backups page's status document (settings, saved backups, cloud drives found): loaded when the page
// opens and again after a backup or a restore, and taken as it is from a settings save, whose reply is the
// document after the save. The newest answer wins; an older load that arrives late is dropped.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { fetchBackupStatus } from '../../../api/backups.js';

export function useBackupStatus() {
  const [state, setState] = useState({ status: null, error: '' });
  const asked = useRef(0);

  const take = useCallback((status) => {
    asked.current += 1;
    setState({ status, error: '' });
  }, []);

  const reload = useCallback(() => {
    const call = ++asked.current;
    return fetchBackupStatus().then(
      (status) => call === asked.current && setState({ status, error: '' }),
      (failure) => call === asked.current && setState((current) => ({ ...current, error: failure.message })),
    );
  }, []);

  useEffect(() => {
    reload();
    // Once the page is gone, a load still on its way is not wanted.
    return () => {
      asked.current += 1;
    };
  }, [reload]);

  return { ...state, reload, take };
}
