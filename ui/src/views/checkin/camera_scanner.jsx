// Scans a member's QR code with the PC's webcam or the phone's camera. Where the browser gives no live
// camera (a phone on the club network over plain http), a photo taken with the camera is read instead.
import { useEffect, useRef, useState } from 'preact/hooks';
import { Icon } from '../../components/icon.jsx';
import { Modal } from '../../components/modal.jsx';
import { Notice } from '../../components/notice.jsx';
import { decodeFromFile, decodeFromSource } from '../../lib/qr_decode.js';

function cameraProblem(failure) {
  if (!window.isSecureContext) {
    return 'This browser only opens the live camera on the front-desk PC itself (or over https). Take a photo of the code instead.';
  }
  if (failure?.name === 'NotAllowedError')
    return 'Camera access was refused. Allow the camera for this page, or take a photo of the code.';
  if (failure?.name === 'NotFoundError') return 'No camera was found on this device. Take a photo of the code instead.';
  return 'The camera could not be opened. Take a photo of the code instead.';
}

export function CameraScanner({ onCode, onClose }) {
  const video = useRef(null);
  const [problem, setProblem] = useState('');
  const [live, setLive] = useState(false);
  const [photoError, setPhotoError] = useState('');

  useEffect(() => {
    let stream = null;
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
    if (!navigator.mediaDevices?.getUserMedia) {
      setProblem(cameraProblem(null));
    } else {
      navigator.mediaDevices
        .getUserMedia({ video: { facingMode: { ideal: 'environment' } }, audio: false })
        .then((opened) => {
          stream = opened;
          if (stopped) return;
          video.current.srcObject = opened;
          video.current.play().catch(() => {});
          setLive(true);
          scan();
        })
        .catch((failure) => setProblem(cameraProblem(failure)));
    }
    return () => {
      stopped = true;
      cancelAnimationFrame(frame);
      stream?.getTracks().forEach((track) => track.stop());
    };
  }, [onCode]);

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
        <video ref={video} muted playsInline hidden={!live} aria-label="Camera view" />
        {live ? <p class="muted small">Hold the member card or receipt code in front of the camera.</p> : null}
        {!live && !problem ? <p class="muted">Opening the camera…</p> : null}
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
