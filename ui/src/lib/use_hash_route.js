// The screen shown is kept in the address (#/members), so a reload or a bookmark opens the same screen.
import { useEffect, useState } from 'preact/hooks';

const readRoute = () => window.location.hash.replace(/^#\/?/, '').split('?')[0];

export function useHashRoute() {
  const [route, setRoute] = useState(readRoute);
  useEffect(() => {
    const onChange = () => setRoute(readRoute());
    window.addEventListener('hashchange', onChange);
    return () => window.removeEventListener('hashchange', onChange);
  }, []);
  return route;
}

export function goTo(view) {
  window.location.hash = `#/${view}`;
}
