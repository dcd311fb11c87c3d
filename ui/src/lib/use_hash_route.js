// The screen shown is kept in the address (#/members), so a reload or a bookmark opens the same screen. A
// screen with pages of its own names the page after it (#/suite/customers).
import { useEffect, useState } from 'preact/hooks';

const readPath = () => window.location.hash.replace(/^#\/?/, '').split('?')[0].split('/');
const readRoute = () => readPath()[0];
const readPart = () => readPath()[1] || '';

function useAddress(read) {
  const [value, setValue] = useState(read);
  useEffect(() => {
    const onChange = () => setValue(read());
    window.addEventListener('hashchange', onChange);
    return () => window.removeEventListener('hashchange', onChange);
  }, []);
  return value;
}

export const useHashRoute = () => useAddress(readRoute);

// The page within the screen: "customers" in #/suite/customers, empty when the address names none.
export const useHashPart = () => useAddress(readPart);

export function goTo(view) {
  window.location.hash = `#/${view}`;
}
