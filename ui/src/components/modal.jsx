// A dialog on the browser's own <dialog>: it traps the focus, closes on Escape and gives the focus back to
// where it came from.
import { useEffect, useRef } from 'preact/hooks';
import { Icon } from './icon.jsx';

export function Modal({ title, onClose, wide = false, children, label }) {
  const dialog = useRef(null);
  useEffect(() => {
    const element = dialog.current;
    if (element && !element.open) element.showModal();
    const closed = () => onClose();
    element.addEventListener('close', closed);
    return () => element.removeEventListener('close', closed);
  }, [onClose]);

  return (
    <dialog ref={dialog} class={`modal${wide ? ' wide' : ''}`} aria-label={label || title}>
      <div class="modal-head">
        <h2>{title}</h2>
        <button type="button" class="btn btn-ghost btn-sm" onClick={() => dialog.current.close()} aria-label="Close">
          <Icon name="fa-xmark" />
          <span>Close</span>
        </button>
      </div>
      <div class="modal-body">{children}</div>
    </dialog>
  );
}
