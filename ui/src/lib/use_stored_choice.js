// A choice this PC keeps between visits (the receipt paper, say): it belongs to the desk's hardware, not to
// the club, so it lives in the browser's local storage and not in the server's settings.
import { useState } from 'preact/hooks';

function readStored(key, allowed, fallback) {
  try {
    const stored = window.localStorage.getItem(key);
    return allowed.includes(stored) ? stored : fallback;
  } catch {
    // storage switched off (a locked-down kiosk profile): the choice lasts for this page only
    return fallback;
  }
}

export function useStoredChoice(key, allowed, fallback) {
  const [value, setValue] = useState(() => readStored(key, allowed, fallback));
  const choose = (next) => {
    setValue(next);
    try {
      window.localStorage.setItem(key, next);
    } catch {
      // see readStored
    }
  };
  return [value, choose];
}
