// Voids and refunds as the payments list shows them. A correction is a payment of its own with a negative
// amount whose item names the receipt it corrects ("VOID of GF-PAY-012: …"), so the list alone tells which
// payments were corrected and what is left of them: a correction always comes after its payment, so the
// latest payments carry the corrections of every payment among them.
import { todayIso } from '../../lib/format.js';

const CORRECTION_ITEM = /^(VOID|REFUND) of (\S+): /;
const CENT = 0.004;

// { kind: 'void' | 'refund', original: receipt number } for a correction row, else null.
export function correctionOf(payment) {
  const found = CORRECTION_ITEM.exec(String(payment.item_name ?? ''));
  if (!found || !(Number(payment.amount) < 0)) return null;
  return { kind: found[1].toLowerCase(), original: found[2] };
}

// For each corrected receipt number: whether it was voided and how much was handed back in all.
export function correctionsByReceipt(payments) {
  const byReceipt = new Map();
  for (const payment of payments) {
    const correction = correctionOf(payment);
    if (!correction) continue;
    const entry = byReceipt.get(correction.original) ?? { voided: false, returned: 0 };
    if (correction.kind === 'void') entry.voided = true;
    entry.returned += -Number(payment.amount);
    byReceipt.set(correction.original, entry);
  }
  return byReceipt;
}

const cents = (value) => Math.round(value * 100) / 100;

// What the desk may still do with one payment: a void only on its own day and before any correction, a
// refund while some of it is left. A correction row takes neither. The server holds the same rules.
export function correctionChoices(payment, byReceipt, today = todayIso()) {
  const amount = Number(payment.amount) || 0;
  if (correctionOf(payment) || amount <= CENT) return { canVoid: false, canRefund: false, left: 0, status: null };
  const done = byReceipt.get(payment.receipt_no);
  const left = done?.voided ? 0 : cents(amount - (done?.returned ?? 0));
  return {
    canVoid: !done && String(payment.created_at).slice(0, 10) === today,
    canRefund: left > CENT,
    left,
    status: done ? { voided: done.voided, returned: cents(done.returned) } : null,
  };
}
