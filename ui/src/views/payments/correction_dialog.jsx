// Voids or refunds one payment after asking why. The reason and (for a refund) the amount go to the server
// as typed: it judges them, and its refusal is shown word for word.
import { useState } from 'preact/hooks';
import { correctPayment } from '../../api/money.js';
import { BusyButton } from '../../components/busy_button.jsx';
import { Field, TextField } from '../../components/field.jsx';
import { Modal } from '../../components/modal.jsx';
import { Notice } from '../../components/notice.jsx';
import { useAction, useClub } from '../../lib/club_context.js';
import { formatMoney } from '../../lib/format.js';

const WORDS = {
  void: { title: 'Void', button: 'Void payment', busy: 'Voiding…', icon: 'fa-ban' },
  refund: { title: 'Refund', button: 'Refund', busy: 'Refunding…', icon: 'fa-rotate-left' },
};

export function CorrectionDialog({ payment, kind, left, onClose }) {
  const { currency, notify } = useClub();
  const words = WORDS[kind];
  const [amount, setAmount] = useState(() => left.toFixed(2));
  const [reason, setReason] = useState('');
  const correction = useAction(() =>
    correctPayment({
      payment_id: payment.id,
      kind,
      reason: reason.trim(),
      ...(kind === 'refund' && amount.trim() !== '' ? { amount: Number(amount) } : {}),
    }),
  );

  const submit = async (event) => {
    event.preventDefault();
    const reply = await correction.run();
    if (!reply) return;
    const amount = formatMoney(reply.amount, currency);
    notify(`${words.title} of ${payment.receipt_no}: ${amount}, recorded as ${reply.receipt_no}.`);
    onClose();
  };

  return (
    <Modal title={`${words.title} ${payment.receipt_no}`} onClose={onClose}>
      <dl class="kv">
        <dt>Paid by</dt>
        <dd>{payment.member_name}</dd>
        <dt>Item</dt>
        <dd>{payment.item_name}</dd>
        <dt>Amount</dt>
        <dd>
          {formatMoney(payment.amount, currency)} by {payment.payment_method}
        </dd>
        <dt>Paid on</dt>
        <dd>{payment.created_at}</dd>
      </dl>
      <form class="form" onSubmit={submit} aria-label={`${words.title} payment`}>
        {kind === 'void' ? (
          <p class="muted">
            The whole payment is taken back today; any item sold goes back into stock. The payment stays in the list
            beside its void.
          </p>
        ) : (
          <TextField
            label="Refund amount"
            value={amount}
            onValue={setAmount}
            type="number"
            min="0.01"
            step="0.01"
            inputMode="decimal"
            hint={`${formatMoney(left, currency)} is left of this payment.`}
          />
        )}
        <Field label="Reason">
          <textarea value={reason} onInput={(event) => setReason(event.currentTarget.value)} rows="2" autofocus />
        </Field>
        <Notice kind="error">{correction.error}</Notice>
        <div class="btn-row">
          <BusyButton busy={correction.busy} icon={words.icon} busyText={words.busy} className="btn-danger">
            {words.button}
          </BusyButton>
          <button type="button" class="btn btn-secondary" onClick={onClose}>
            Keep the payment
          </button>
        </div>
      </form>
    </Modal>
  );
}
