// Shows the profile the address names, over whatever screen is open. Closing it (Escape, the Close button)
// first takes the profile off the page, so an edit left half-done does not ask to be kept on the way out;
// Back, on the other hand, does ask.
import { useCallback, useEffect, useState } from 'preact/hooks';
import { MemberProfile } from './member_profile.jsx';
import { closeMemberProfile, useProfileAddress } from './profile_address.js';

export function MemberProfileFromAddress() {
  const memberId = useProfileAddress();
  const [closed, setClosed] = useState(0);
  useEffect(() => {
    if (closed && closed === memberId) closeMemberProfile();
    if (memberId === 0) setClosed(0);
  }, [closed, memberId]);
  const close = useCallback(() => setClosed(memberId), [memberId]);
  if (!memberId || closed === memberId) return null;
  return <MemberProfile memberId={memberId} onClose={close} key={memberId} />;
}
