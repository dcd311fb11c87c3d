// The member's photo and, for accounts that may change it, the ways to change it: the PC's camera, a picture
// from the files, or no photo at all. Either way the picture is made small here before it is sent.
import { useCallback, useEffect, useState } from 'preact/hooks';
import { saveMemberPhoto } from '../../../api/member_profile.js';
import { useConfirmation } from '../../../components/confirm_dialog.jsx';
import { Icon } from '../../../components/icon.jsx';
import { MemberPhoto } from '../../../components/member_photo.jsx';
import { Notice } from '../../../components/notice.jsx';
import { useAction, useClub } from '../../../lib/club_context.js';
import { photoChanged } from '../../../lib/member_photo_version.js';
import { photoFromFile } from '../../../lib/photo_file.js';
import { PhotoCamera } from './photo_camera.jsx';

export function ProfilePhoto({ member, hasPhoto, canChange }) {
  const { notify } = useClub();
  const [camera, setCamera] = useState(false);
  // The photo route's own answer, until the profile is loaded again.
  const [stored, setStored] = useState(null);
  const save = useAction((photo) => saveMemberPhoto(member.id, photo));
  const confirmation = useConfirmation();
  const shownHasPhoto = stored ?? hasPhoto;
  useEffect(() => setStored(null), [hasPhoto]);

  const closeCamera = useCallback(() => {
    setCamera(false);
    save.setError('');
  }, [save.setError]);

  const send = async (photo, done) => {
    const reply = await save.run(photo);
    if (!reply) return;
    setStored(reply.has_photo);
    photoChanged(member.id);
    setCamera(false);
    notify(`${member.full_name}: ${done}.`);
  };

  const upload = async (event) => {
    const input = event.currentTarget;
    const file = input.files?.[0];
    input.value = '';
    if (!file) return;
    save.setError('');
    let photo;
    try {
      photo = await photoFromFile(file);
    } catch {
      save.setError('That file could not be read.');
      return;
    }
    await send(photo, 'photo saved');
  };

  const remove = async () => {
    const yes = await confirmation.ask({
      title: 'Remove photo',
      body: <p>Remove the photo of {member.full_name}?</p>,
      confirmLabel: 'Remove photo',
      danger: true,
    });
    if (yes) await send('', 'photo removed');
  };

  return (
    <div class="profile-photo">
      <MemberPhoto memberId={member.id} name={member.full_name} hasPhoto={shownHasPhoto} className="member-photo-lg" />
      {canChange ? (
        <div class="profile-photo-actions">
          <button type="button" class="btn btn-sm" onClick={() => setCamera(true)} disabled={save.busy}>
            <Icon name="fa-camera" />
            <span>Take photo</span>
          </button>
          <label class={`btn btn-sm btn-secondary${save.busy ? ' is-busy' : ''}`}>
            <Icon name={save.busy && !camera ? 'fa-spinner' : 'fa-upload'} spin={save.busy && !camera} />
            <span>Upload photo</span>
            <input
              type="file"
              accept="image/*"
              class="visually-hidden"
              onChange={upload}
              disabled={save.busy}
              aria-label="Upload photo"
            />
          </label>
          {shownHasPhoto ? (
            <button type="button" class="btn btn-sm btn-ghost" onClick={remove} disabled={save.busy}>
              <Icon name="fa-trash" />
              <span>Remove photo</span>
            </button>
          ) : null}
        </div>
      ) : null}
      {camera ? null : <Notice kind="error">{save.error}</Notice>}
      {camera ? (
        <PhotoCamera
          name={member.full_name}
          busy={save.busy}
          error={save.error}
          onPhoto={(photo) => send(photo, 'photo saved')}
          onClose={closeCamera}
        />
      ) : null}
      {confirmation.dialog}
    </div>
  );
}
