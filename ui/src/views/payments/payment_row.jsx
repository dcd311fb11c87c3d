// One row of the payments list: the receipt, who paid for what and how, the amount with any correction
// marked, and the row's buttons (Void and Refund only where the account may and the payment allows).
import { RowButton } from '../../components/row_button.jsx';
import { useClub } from '../../lib/club_context.js';
import { formatMoney, shortTime } from '../../lib/format.js';
import { correctionOf } from './corrections.js';

function CorrectionMark({ payment, status }) {
  const { currency } = useClub();
  const correction = correctionOf(payment);
  if (correction) {
    return (
      <span class={`badge badge-${correction.kind === 'void' ? 'bad' : 'warn'} correction-mark`}>
        {correction.kind === 'void' ? 'Void' : 'Refund'} of {correction.original}
      </span>
    );
  }
  if (!status) return null;
  return (
    <span class="small muted correction-note">
      {status.voided ? 'Voided' : `Refunded ${formatMoney(status.returned, currency)}`}
    </span>
  );
}

export function PaymentRow({ payment, choices, mayCorrect, onReceipt, onCorrect }) {
  const { currency } = useClub();
  const correct = (kind) => onCorrect({ payment, kind, left: choices.left });
  return (
    <tr class={correctionOf(payment) ? 'row-correction' : undefined}>
      <td class="nowrap">
        <code>{payment.receipt_no}</code>
      </td>
      <td class="hide-sm nowrap">{shortTime(payment.created_at)}</td>
      <td>
        <strong>{payment.member_name}</strong>
        <div class="small muted">{payment.category}</div>
      </td>
      <td class="hide-sm">{payment.item_name}</td>
      <td class="hide-sm">
        {payment.payment_method}
        <div class="small muted">{payment.reference_no}</div>
      </td>
      <td class="num">
        <span class="amount">{formatMoney(payment.amount, currency)}</span>
        <div>
          <CorrectionMark payment={payment} status={choices.status} />
        </div>
      </td>
      <td class="actions">
        <RowButton
          icon="fa-receipt"
          label="Receipt"
          onClick={() => onReceipt(payment.receipt_no)}
          aria-label={`Open receipt ${payment.receipt_no}`}
        />
        {mayCorrect && choices.canVoid ? (
          <RowButton
            icon="fa-ban"
            label="Void"
            title="Void"
            onClick={() => correct('void')}
            aria-label={`Void ${payment.receipt_no}`}
          />
        ) : null}
        {mayCorrect && choices.canRefund ? (
          <RowButton
            icon="fa-rotate-left"
            label="Refund"
            title="Refund"
            onClick={() => correct('refund')}
            aria-label={`Refund ${payment.receipt_no}`}
          />
        ) : null}
      </td>
    </tr>
  );
}
