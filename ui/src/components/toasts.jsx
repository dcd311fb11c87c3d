// Short confirmations after a change ("Member registered"); they fade on their own after a few seconds.
import { useCallback, useState } from 'preact/hooks';
import { Notice } from './notice.jsx';

const SHOW_MS = 3500;
// A warning asks for something to be done (a drawer to open by hand): it stays long enough to be read.
const WARNING_MS = 9000;
let nextId = 1;

export function useToasts() {
  const [toasts, setToasts] = useState([]);
  const notify = useCallback((text, kind = 'ok') => {
    const id = nextId++;
    setToasts((current) => [...current.slice(-1), { id, text, kind }]);
    setTimeout(
      () => setToasts((current) => current.filter((toast) => toast.id !== id)),
      kind === 'ok' ? SHOW_MS : WARNING_MS,
    );
  }, []);
  return { toasts, notify };
}

export function Toasts({ toasts }) {
  return (
    <div class="toasts" aria-live="polite">
      {toasts.map((toast) => (
        <Notice key={toast.id} kind={toast.kind} className="toast">
          {toast.text}
        </Notice>
      ))}
    </div>
  );
}
