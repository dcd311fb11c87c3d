// A member's profile opens over whichever screen asked for it, and the address says so (#/checkin?member=12):
// Back closes it, a reload or a bookmark opens it again, and the screen under it stays as it was.
import { useEffect, useState } from 'preact/hooks';

const PARAMETER = 'member';

function readMemberId() {
  const query = window.location.hash.split('?')[1] || '';
  const id = Number(new URLSearchParams(query).get(PARAMETER));
  return Number.isInteger(id) && id > 0 ? id : 0;
}

const screenPart = () => window.location.hash.split('?')[0] || '#/';

// Set while the profile shown was opened from this page, so closing it can step back instead of adding a
// step to the browser's history.
let openedHere = false;

// Called after the click that asked for it has been drawn: a form closed by that click (the registration
// that found the phone's owner) has let go of its leave warning by then.
export function openMemberProfile(memberId) {
  setTimeout(() => {
    const wasOpen = readMemberId() > 0;
    const address = `${screenPart()}?${PARAMETER}=${Number(memberId)}`;
    if (wasOpen) {
      history.replaceState(history.state, '', address);
      window.dispatchEvent(new HashChangeEvent('hashchange'));
      return;
    }
    openedHere = true;
    window.location.hash = address;
  }, 0);
}

export function closeMemberProfile() {
  if (readMemberId() === 0) return;
  if (openedHere) {
    openedHere = false;
    history.back();
    return;
  }
  history.replaceState(history.state, '', screenPart());
  window.dispatchEvent(new HashChangeEvent('hashchange'));
}

export function useProfileAddress() {
  const [memberId, setMemberId] = useState(readMemberId);
  useEffect(() => {
    const onChange = () => {
      const next = readMemberId();
      if (next === 0) openedHere = false;
      setMemberId(next);
    };
    window.addEventListener('hashchange', onChange);
    return () => window.removeEventListener('hashchange', onChange);
  }, []);
  return memberId;
}
