// A question asked inside the page before a step that is hard to undo. Escape, the Close button and the
// cancel button all answer no; the focus starts on the cancel button, so a stray Enter changes nothing.
import { useCallback, useState } from 'preact/hooks';
import { Icon } from './icon.jsx';
import { Modal } from './modal.jsx';

export function ConfirmDialog({ title, children, confirmLabel, cancelLabel = 'Cancel', danger = false, onAnswer }) {
  return (
    <Modal title={title} onClose={() => onAnswer(false)}>
      <div class="grid">{children}</div>
      <div class="btn-row">
        <button type="button" class={`btn${danger ? ' btn-danger' : ''}`} onClick={() => onAnswer(true)}>
          <Icon name="fa-check" />
          <span>{confirmLabel}</span>
        </button>
        <button type="button" class="btn btn-secondary" autofocus onClick={() => onAnswer(false)}>
          <span>{cancelLabel}</span>
        </button>
      </div>
    </Modal>
  );
}

// ask({ title, body, confirmLabel, … }) shows the dialog and resolves to the answer; the caller renders
// `dialog` somewhere in its tree.
export function useConfirmation() {
  const [question, setQuestion] = useState(null);
  const ask = useCallback(
    ({ body, ...options }) =>
      new Promise((resolve) => {
        let settled = false;
        const onAnswer = (answer) => {
          if (settled) return;
          settled = true;
          setQuestion(null);
          resolve(answer);
        };
        setQuestion({ ...options, children: body, onAnswer });
      }),
    [],
  );
  const dialog = question ? <ConfirmDialog {...question} /> : null;
  return { dialog, ask };
}
