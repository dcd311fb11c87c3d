// A value that follows another once it has stopped changing for a moment, so typing asks the server once per
// pause instead of once per key.
import { useEffect, useState } from 'preact/hooks';

export function useDebounced(value, delayMs) {
  const [settled, setSettled] = useState(value);
  useEffect(() => {
    if (value === settled) return undefined;
    const timer = setTimeout(() => setSettled(value), delayMs);
    return () => clearTimeout(timer);
  }, [value, settled, delayMs]);
  return settled;
}
