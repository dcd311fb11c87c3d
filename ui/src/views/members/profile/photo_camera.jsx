// The PC's camera, live, for a member's photo: one press takes the picture shown, already made small.
import { useRef } from 'preact/hooks';
import { BusyButton } from '../../../components/busy_button.jsx';
import { Notice } from '../../../components/notice.jsx';
import { cameraProblem, useCameraStream } from '../../../lib/camera_stream.js';
import { scaledJpeg } from '../../../lib/photo_file.js';

const INSTEAD = 'Upload a photo instead.';

export function PhotoCamera({ busy, onPhoto, onCancel }) {
  const video = useRef(null);
  const camera = useCameraStream(video, 'user');

  const capture = () => {
    const element = video.current;
    if (!element || element.readyState < 2 || !element.videoWidth) return;
    onPhoto(scaledJpeg(element, element.videoWidth, element.videoHeight));
  };

  return (
    <div class="photo-camera">
      {camera.failed ? <Notice kind="warn">{cameraProblem(camera.failure, INSTEAD)}</Notice> : null}
      <video ref={video} muted playsInline hidden={!camera.live} aria-label="Camera view" />
      {!camera.live && !camera.failed ? <p class="muted">Opening the camera…</p> : null}
      <div class="btn-row">
        <BusyButton type="button" busy={busy} disabled={!camera.live} icon="fa-camera" onClick={capture}>
          Capture photo
        </BusyButton>
        <button type="button" class="btn btn-secondary" onClick={onCancel}>
          <span>Cancel</span>
        </button>
      </div>
    </div>
  );
}
