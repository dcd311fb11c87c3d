// Which copy of each member's photo this page shows. A photo taken or removed here moves its member's
// version, and every image of that member on the page (the profile, the desk's banner) loads it again.
import { useEffect, useState } from 'preact/hooks';

const versions = new Map();
const listeners = new Set();

export function photoChanged(memberId) {
  // The time, not a count: a count starts over with the page and could meet an address the browser kept.
  versions.set(Number(memberId), Date.now());
  listeners.forEach((listener) => listener());
}

export function usePhotoVersion(memberId) {
  const read = () => versions.get(Number(memberId)) || 0;
  const [version, setVersion] = useState(read);
  useEffect(() => {
    const listener = () => setVersion(read());
    listener();
    listeners.add(listener);
    return () => listeners.delete(listener);
  }, [memberId]);
  return version;
}
