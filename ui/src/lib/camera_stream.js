// Opens the device's camera into a <video> element while a component is shown, and closes it again when the
// component goes (the camera light goes off with it).
import { useEffect, useState } from 'preact/hooks';

// Why there is no live picture, in words for the desk; instead names what to do without the camera.
export function cameraProblem(failure, instead) {
  if (!window.isSecureContext) {
    return `This browser only opens the live camera on the front-desk PC itself (or over https). ${instead}`;
  }
  if (failure?.name === 'NotAllowedError') {
    return `Camera access was refused: allow the camera for this page. ${instead}`;
  }
  if (failure?.name === 'NotFoundError') return `No camera was found on this device. ${instead}`;
  return `The camera could not be opened. ${instead}`;
}

// facingMode: 'environment' for a code held up to a phone's back camera, 'user' for a face. Answers
// { live, failed, failure }: live once the picture plays.
export function useCameraStream(video, facingMode) {
  const [status, setStatus] = useState({ live: false, failed: false, failure: null });
  useEffect(() => {
    let stream = null;
    let stopped = false;
    if (!navigator.mediaDevices?.getUserMedia) {
      setStatus({ live: false, failed: true, failure: null });
      return undefined;
    }
    navigator.mediaDevices
      .getUserMedia({ video: { facingMode: { ideal: facingMode } }, audio: false })
      .then((opened) => {
        stream = opened;
        // Closed while the browser was still asking: the camera opened for nobody.
        if (stopped || !video.current) {
          opened.getTracks().forEach((track) => track.stop());
          return;
        }
        video.current.srcObject = opened;
        video.current.play().catch(() => {});
        setStatus({ live: true, failed: false, failure: null });
      })
      .catch((failure) => {
        if (!stopped) setStatus({ live: false, failed: true, failure });
      });
    return () => {
      stopped = true;
      stream?.getTracks().forEach((track) => track.stop());
    };
  }, [video, facingMode]);
  return status;
}
