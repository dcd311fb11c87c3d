// Cancelling a booked PT session: with the reason, either the session alone (the fee stays paid, as for a
// late no-show) or the session and its fee handed back, for accounts that may refund.
import { useState } from 'preact/hooks';
import { cancelPtSession } from '../../api/money.js';
import { BusyButton } from '../../components/busy_button.jsx';
import { Field } from '../../components/field.jsx';
import { Modal } from '../../components/modal.jsx';
import { Notice } from '../../components/notice.jsx';
import { useAction, useClub } from '../../lib/club_context.js';
import { formatMoney } from '../../lib/format.js';
import { usePermission } from '../../lib/staff_context.js';

export function CancelSessionDialog({ session, onClose }) {
  const { currency, notify } = useClub();
  const mayRefund = usePermission('canCorrect');
  const [reason, setReason] = useState('');
  const [asked, setAsked] = useState(null);
  const cancel = useAction((refund) => cancelPtSession({ session_id: session.id, refund, reason: reason.trim() }));

  const send = async (refund) => {
    setAsked(refund);
    const reply = await cancel.run(refund);
    if (!reply) return;
    const refunded = reply.refund
      ? ` ${formatMoney(reply.refund.amount, currency)} refunded (${reply.refund.receipt_no}).`
      : refund
        ? ' No payment of this booking is on record, so nothing was refunded.'
        : '';
    notify(`Session of ${session.member_name} cancelled.${refunded}`);
    onClose();
  };

  return (
    <Modal title="Cancel the PT session" onClose={onClose}>
      <p>
        <strong>{session.member_name}</strong> with {session.trainer_name} on {session.session_date}, fee{' '}
        {formatMoney(session.fee, currency)}. A cancelled session earns the trainer nothing.
      </p>
      <form
        class="form"
        aria-label="Cancel the session"
        onSubmit={(event) => {
          event.preventDefault();
          send(false);
        }}
      >
        <Field label="Reason">
          <textarea value={reason} onInput={(event) => setReason(event.currentTarget.value)} rows="2" autofocus />
        </Field>
        <Notice kind="error">{cancel.error}</Notice>
        <div class="btn-row">
          {mayRefund ? (
            <BusyButton
              type="button"
              busy={cancel.busy && asked === true}
              disabled={cancel.busy}
              icon="fa-rotate-left"
              busyText="Refunding…"
              className="btn-danger"
              onClick={() => send(true)}
            >
              Cancel and refund the fee
            </BusyButton>
          ) : null}
          <BusyButton
            busy={cancel.busy && asked === false}
            disabled={cancel.busy}
            icon="fa-ban"
            busyText="Cancelling…"
            className={mayRefund ? 'btn-secondary' : 'btn-danger'}
          >
            Cancel session
          </BusyButton>
          <button type="button" class="btn btn-ghost" onClick={onClose}>
            Keep the session
          </button>
        </div>
      </form>
    </Modal>
  );
}
