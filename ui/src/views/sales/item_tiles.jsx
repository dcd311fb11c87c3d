// The sellable items as large buttons: quicker than a list at a busy counter, and the stock is in view.
import { useClub } from '../../lib/club_context.js';
import { formatMoney } from '../../lib/format.js';
import { STOCKED_CATEGORY } from '../../lib/vocabulary.js';

export function ItemTiles({ items, selected, onSelect }) {
  const { currency } = useClub();
  if (items.length === 0) return <p class="empty">No active items: add some under Plans &amp; stock.</p>;
  return (
    <div class="tiles" role="group" aria-label="Items for sale">
      {items.map((plan) => {
        const stocked = plan.category === STOCKED_CATEGORY;
        const out = stocked && plan.stock_qty <= 0;
        return (
          <button
            type="button"
            key={plan.id}
            class={`tile${out ? ' tile-out' : ''}`}
            aria-pressed={selected === String(plan.id)}
            onClick={() => onSelect(String(plan.id))}
          >
            <span class="tile-name">{plan.name}</span>
            <span class="tile-meta">{plan.category}</span>
            <span class="tile-meta">
              <strong>{formatMoney(plan.price, currency)}</strong>
              {stocked ? ` · ${out ? 'out of stock' : `${plan.stock_qty} in stock`}` : ''}
            </span>
          </button>
        );
      })}
    </div>
  );
}
