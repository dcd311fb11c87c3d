// The PC's camera, live, in its own dialog over the profile: one press takes the picture shown, already made
// small, and closes the camera.
import { useRef, useState } from 'preact/hooks';
import { BusyButton } from '../../../components/busy_button.jsx';
import { Modal } from '../../../components/modal.jsx';
import { Notice } from '../../../components/notice.jsx';
import { cameraProblem, useCameraStream } from '../../../lib/camera_stream.js';
import { scaledJpeg } from '../../../lib/photo_file.js';

const INSTEAD = 'Upload a photo instead.';

export function PhotoCamera({ name, busy, error, onPhoto, onClose }) {
  const video = useRef(null);
  const camera = useCameraStream(video, 'user');
  // The stream plays a moment before its first frame is there to draw; until then a press would take nothing.
  const [framed, setFramed] = useState(false);

  const capture = () => {
    const element = video.current;
    if (!element || element.readyState < 2 || !element.videoWidth) return;
    onPhoto(scaledJpeg(element, element.videoWidth, element.videoHeight));
  };

  return (
    <Modal title={`Photo of ${name}`} label="Take a photo" onClose={onClose}>
      <div class="photo-camera">
        {camera.failed ? <Notice kind="warn">{cameraProblem(camera.failure, INSTEAD)}</Notice> : null}
        <video
          ref={video}
          muted
          playsInline
          hidden={!camera.live}
          aria-label="Camera view"
          onLoadedData={() => setFramed(true)}
        />
        {!camera.live && !camera.failed ? <p class="muted">Opening the camera…</p> : null}
        <Notice kind="error">{error}</Notice>
        <div class="btn-row">
          <BusyButton
            type="button"
            busy={busy}
            disabled={!camera.live || !framed}
            icon="fa-camera"
            onClick={capture}
            autofocus
          >
            Capture photo
          </BusyButton>
          <button type="button" class="btn btn-secondary" onClick={onClose}>
            <span>Cancel</span>
          </button>
        </div>
      </div>
    </Modal>
  );
}
