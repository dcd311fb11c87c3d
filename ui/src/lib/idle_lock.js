// Locks the desk after a set time without anyone at it. Input only notes the time of the last activity, so a
// moving mouse costs nothing; one timer looks at that time when the limit could first be reached.
import { useEffect } from 'preact/hooks';

// A barcode scanner types like a keyboard, so its scans count as keyboard input.
const ACTIVITY = ['keydown', 'pointerdown', 'pointermove', 'touchstart', 'wheel'];
// Browsers fire a longer timeout at once, which would turn the check into a busy loop.
const LONGEST_TIMEOUT_MS = 2 ** 31 - 1;

// Calls lock() once `minutes` pass with no input; 0 (or less) never locks.
export function useIdleLock(minutes, lock) {
  useEffect(() => {
    if (!(minutes > 0)) return undefined;
    const limit = minutes * 60_000;
    let lastActivity = Date.now();
    let timer = 0;
    const check = () => {
      const idle = Date.now() - lastActivity;
      if (idle >= limit) lock();
      else timer = setTimeout(check, Math.min(limit - idle, LONGEST_TIMEOUT_MS));
    };
    const noteActivity = () => {
      lastActivity = Date.now();
    };
    const listening = { capture: true, passive: true };
    ACTIVITY.forEach((type) => window.addEventListener(type, noteActivity, listening));
    timer = setTimeout(check, Math.min(limit, LONGEST_TIMEOUT_MS));
    return () => {
      clearTimeout(timer);
      ACTIVITY.forEach((type) => window.removeEventListener(type, noteActivity, listening));
    };
  }, [minutes, lock]);
}
