// A member's photo in a box of fixed size: the initials hold the place while the picture loads and stay when
// the member has none, so nothing around it moves either way. The picture is the browser's own request, so
// whatever shows the box never waits for it.
import { useState } from 'preact/hooks';
import { memberPhotoUrl } from '../api/member_profile.js';
import { usePhotoVersion } from '../lib/member_photo_version.js';

function initials(name) {
  const words = String(name ?? '').trim().split(/\s+/).filter(Boolean);
  return words.length === 0 ? '?' : words.slice(0, 2).map((word) => word[0].toUpperCase()).join('');
}

// hasPhoto: false when the caller knows there is none (no request is made); unknown otherwise.
export function MemberPhoto({ memberId, name, hasPhoto, className = '' }) {
  const version = usePhotoVersion(memberId);
  const src = memberPhotoUrl(memberId, version);
  // The address whose picture has loaded: a new address shows the initials until its own picture is in.
  const [shown, setShown] = useState('');
  const wanted = hasPhoto !== false;
  return (
    <span class={`member-photo ${className}`.trim()} data-photo={shown === src ? 'shown' : 'none'}>
      <span class="member-photo-initials" aria-hidden="true">
        {initials(name)}
      </span>
      {wanted ? (
        <img
          key={src}
          src={src}
          alt={`Photo of ${name}`}
          decoding="async"
          hidden={shown !== src}
          onLoad={() => setShown(src)}
          onError={() => setShown('')}
        />
      ) : null}
    </span>
  );
}
