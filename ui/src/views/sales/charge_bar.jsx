// On a phone the sale sits below a long run of tiles: this bar stays at the foot of the screen with the
// count and total, a way to the sale, and the sale's own Charge button (it submits the same form, so the
// one-request guard holds for both).
import { Icon } from '../../components/icon.jsx';
import { useClub } from '../../lib/club_context.js';
import { formatMoney, plural } from '../../lib/format.js';

export function ChargeBar({ formId, count, total, busy, blocked, onShowSale }) {
  const { currency } = useClub();
  return (
    <div class="charge-bar" role="region" aria-label="Sale total">
      <button type="button" class="charge-bar-sum" onClick={onShowSale} aria-label="Show the sale">
        <Icon name="fa-cart-shopping" />
        <span>
          <span class="small">{plural(count, 'item')}</span>
          <strong data-testid="bar-total">{formatMoney(total, currency)}</strong>
        </span>
      </button>
      <button
        type="submit"
        form={formId}
        class="btn btn-lg"
        disabled={busy || blocked}
        aria-busy={busy ? 'true' : 'false'}
      >
        <Icon name={busy ? 'fa-spinner' : 'fa-cash-register'} spin={busy} />
        <span>{busy ? 'Charging…' : 'Charge'}</span>
      </button>
    </div>
  );
}
