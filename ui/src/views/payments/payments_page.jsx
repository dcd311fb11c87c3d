// Payments: the latest 120 receipts, each one opened as the printable receipt or the thermal text, and any
// older receipt reprinted by its number. Accounts that may correct payments void or refund them here; the
// corrections are rows of their own, marked, with negative amounts.
import { useState } from 'preact/hooks';
import { EmptyRow } from '../../components/empty_row.jsx';
import { Icon } from '../../components/icon.jsx';
import { ReceiptModal } from '../../components/receipt_modal.jsx';
import { useClub } from '../../lib/club_context.js';
import { formatMoney } from '../../lib/format.js';
import { matchesPayment } from '../../lib/text_search.js';
import { CardTitle, ScreenHead } from '../../components/headings.jsx';
import { ActionsHeader } from '../../components/row_button.jsx';
import { usePermission } from '../../lib/staff_context.js';
import { CorrectionDialog } from './correction_dialog.jsx';
import { correctionChoices, correctionsByReceipt } from './corrections.js';
import { PaymentRow } from './payment_row.jsx';

export function PaymentsPage() {
  const { state, currency } = useClub();
  const [search, setSearch] = useState('');
  const [reprint, setReprint] = useState('');
  const [open, setOpen] = useState('');
  const [correcting, setCorrecting] = useState(null);
  const mayCorrect = usePermission('canCorrect');
  const byReceipt = correctionsByReceipt(state.payments);
  const shown = state.payments.filter((payment) => matchesPayment(payment, search));
  const total = shown.reduce((sum, payment) => sum + (Number(payment.amount) || 0), 0);

  const openTyped = (event) => {
    event.preventDefault();
    if (reprint.trim()) setOpen(reprint.trim());
  };

  return (
    <div class="grid">
      <ScreenHead icon="fa-receipt" title="Payments & receipts" />
      <section class="card" aria-labelledby="reprint-title">
        <div class="card-head">
          <CardTitle icon="fa-print" id="reprint-title">
            Reprint a receipt
          </CardTitle>
        </div>
        <form class="inline-fields" onSubmit={openTyped} aria-label="Reprint a receipt">
          <label class="field">
            <span class="field-label">Receipt number</span>
            <input
              value={reprint}
              onInput={(event) => setReprint(event.currentTarget.value)}
              placeholder="GF-PAY-001"
              autocomplete="off"
            />
          </label>
          <button type="submit" class="btn">
            <Icon name="fa-magnifying-glass" />
            <span>Open receipt</span>
          </button>
        </form>
      </section>
      <section class="card" aria-labelledby="payments-title">
        <div class="card-head">
          <CardTitle icon="fa-money-bill-wave" id="payments-title">
            Latest payments
          </CardTitle>
          <label class="field" style="min-width:14rem">
            <span class="visually-hidden">Filter payments</span>
            <input
              type="search"
              value={search}
              onInput={(event) => setSearch(event.currentTarget.value)}
              placeholder="Filter by name, item, receipt…"
            />
          </label>
        </div>
        <div class="table-wrap">
          <table class="data stack" aria-label="Latest payments">
            <thead>
              <tr>
                <th>Receipt #</th>
                <th class="hide-sm">Date</th>
                <th>Member / guest</th>
                <th class="hide-sm">Item</th>
                <th class="hide-sm">Method</th>
                <th class="num">Amount</th>
                <ActionsHeader />
              </tr>
            </thead>
            <tbody>
              {shown.length === 0 ? <EmptyRow columns={7}>No payments to show.</EmptyRow> : null}
              {shown.map((payment) => (
                <PaymentRow
                  key={payment.id}
                  payment={payment}
                  choices={correctionChoices(payment, byReceipt)}
                  mayCorrect={mayCorrect}
                  onReceipt={setOpen}
                  onCorrect={setCorrecting}
                />
              ))}
            </tbody>
          </table>
        </div>
        <p class="small muted">
          {shown.length} payments shown, {formatMoney(total, currency)} in all.
        </p>
      </section>
      {open ? <ReceiptModal receiptKey={open} onClose={() => setOpen('')} /> : null}
      {correcting ? <CorrectionDialog {...correcting} onClose={() => setCorrecting(null)} /> : null}
    </div>
  );
}
