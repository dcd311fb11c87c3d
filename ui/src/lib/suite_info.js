// The suite's info document, loaded from one place and shared: the header's alert bell and the Suite
// screens read the same copy, so a save or a test notification on one shows in the other without a second
// request. The newest load wins; an older reply that arrives late is dropped.
import { useEffect, useState } from 'preact/hooks';
import { fetchSuiteInfo } from '../api/suite.js';

// Often enough for a backup or update alert to show within a minute, rare enough to cost nothing.
const BACKGROUND_REFRESH_MS = 60_000;

let shown = { info: null, error: '' };
let asked = 0;
const listeners = new Set();

function publish(next) {
  shown = next;
  listeners.forEach((listener) => listener(next));
}

export function reloadSuiteInfo() {
  const call = ++asked;
  return fetchSuiteInfo().then(
    (info) => call === asked && publish({ info, error: '' }),
    (failure) => call === asked && publish({ ...shown, error: failure.message }),
  );
}

export function useSuiteInfo() {
  const [current, setCurrent] = useState(shown);
  useEffect(() => {
    listeners.add(setCurrent);
    setCurrent(shown);
    return () => listeners.delete(setCurrent);
  }, []);
  return current;
}

// Loads the document now, again once a minute while the window is in view, and when it comes back into view.
export function useSuiteInfoRefresh() {
  useEffect(() => {
    const inView = () => document.visibilityState === 'visible';
    reloadSuiteInfo();
    const timer = setInterval(() => inView() && reloadSuiteInfo(), BACKGROUND_REFRESH_MS);
    const onVisible = () => inView() && reloadSuiteInfo();
    document.addEventListener('visibilitychange', onVisible);
    return () => {
      clearInterval(timer);
      document.removeEventListener('visibilitychange', onVisible);
    };
  }, []);
}

// The copy shown right now, for a caller that follows a background job between its own loads.
export const currentSuiteInfo = () => shown.info;
