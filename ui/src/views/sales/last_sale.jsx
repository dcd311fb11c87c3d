// What the last charge did: its receipt number and total, and for a membership in it the member's new
// expiry, with the way back to its receipt.
import { Icon } from '../../components/icon.jsx';
import { Notice } from '../../components/notice.jsx';
import { useClub } from '../../lib/club_context.js';
import { formatMoney } from '../../lib/format.js';

// The renewal's outcome, from the sale's reply: the member as the renewal left them.
export function RenewedNote({ sale }) {
  if (!sale?.renewed) return null;
  const { renewed, before } = sale;
  return (
    <Notice kind="ok" className="till-renewed">
      {renewed.full_name} ({renewed.member_no}) now runs to <strong>{renewed.expiry_date}</strong>
      {before?.expiry_date && before.expiry_date !== renewed.expiry_date ? ` (was ${before.expiry_date})` : ''}.
    </Notice>
  );
}

export function LastSale({ sale, onReceipt }) {
  const { currency } = useClub();
  if (!sale) return null;
  const count = sale.lines?.length ?? 0;
  return (
    <section class="grid last-sale" aria-label="Last sale">
      <Notice kind="ok">
        Sale {sale.receipt_no}: {formatMoney(sale.total, currency)}
        {count ? ` for ${count} line${count === 1 ? '' : 's'}` : ''}
        {sale.before ? `, ${sale.before.full_name} (${sale.before.member_no})` : ''}.
      </Notice>
      <RenewedNote sale={sale} />
      <div class="btn-row">
        <button type="button" class="btn btn-secondary" onClick={onReceipt}>
          <Icon name="fa-receipt" />
          <span>Show receipt</span>
        </button>
      </div>
    </section>
  );
}
