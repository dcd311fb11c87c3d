// Scans a member's QR code with the PC's webcam or the phone's camera. Where the browser gives no live
// camera (a phone on the club network over plain http), a photo taken with the camera is read instead.
import { useEffect, useRef, useState } from 'preact/hooks';
import { Icon } from '../../components/icon.jsx';
import { Modal } from '../../components/modal.jsx';
import { Notice } from '../../components/notice.jsx';
import { cameraProblem, useCameraStream } from '../../lib/camera_stream.js';
import { decodeFromFile, decodeFromSource } from '../../lib/qr_decode.js';

const INSTEAD = 'Take a photo of the code instead.';

// Reads frames while the camera plays, until one holds a code.
function useFrameScan(video, live, onCode) {
  useEffect(() => {
    if (!live) return undefined;
    let frame = 0;
    let stopped = false;
    const canvas = document.createElement('canvas');
    const scan = () => {
      if (stopped) return;
      const element = video.current;
      if (element && element.readyState >= 2) {
        const code = decodeFromSource(element, element.videoWidth, element.videoHeight, canvas);
        if (code) {
          stopped = true;
          onCode(code);
          return;
        }
      }
      frame = requestAnimationFrame(scan);
    };
    scan();
    return () => {
      stopped = true;
      cancelAnimationFrame(frame);
    };
  }, [video, live, onCode]);
}

export function CameraScanner({ onCode, onClose }) {
  const video = useRef(null);
  const camera = useCameraStream(video, 'environment');
  const [photoError, setPhotoError] = useState('');
  useFrameScan(video, camera.live, onCode);
  const problem = camera.failed ? cameraProblem(camera.failure, INSTEAD) : '';

  const readPhoto = async (event) => {
    const file = event.currentTarget.files?.[0];
    if (!file) return;
    setPhotoError('');
    try {
      const code = await decodeFromFile(file);
      if (code) onCode(code);
      else setPhotoError('No QR code was found in that photo. Hold the code flat and closer, then try again.');
    } catch {
      setPhotoError('That file could not be read as a picture.');
    }
  };

  return (
    <Modal title="Scan a QR code" onClose={onClose}>
      <div class="camera">
        {problem ? <Notice kind="warn">{problem}</Notice> : null}
        <video ref={video} muted playsInline hidden={!camera.live} aria-label="Camera view" />
        {camera.live ? <p class="muted small">Hold the member card or receipt code in front of the camera.</p> : null}
        {!camera.live && !problem ? <p class="muted">Opening the camera…</p> : null}
        <label class="btn btn-secondary">
          <Icon name="fa-camera" />
          <span>Take or choose a photo of the code</span>
          <input type="file" accept="image/*" capture="environment" class="visually-hidden" onChange={readPhoto} />
        </label>
        <Notice kind="error">{photoError}</Notice>
      </div>
    </Modal>
  );
}
