// The sellable items as large buttons: quicker than a list at a busy counter, and the stock is in view. Each
// press adds one to the sale. The find box above them narrows the tiles as a name is typed (or scanned), and
// Enter adds the first one left, so the counter works without a mouse.
import { useState } from 'preact/hooks';
import { useClub } from '../../lib/club_context.js';
import { formatMoney } from '../../lib/format.js';
import { containsText } from '../../lib/text_search.js';
import { STOCKED_CATEGORY } from '../../lib/vocabulary.js';
import { isMembership, mostOf, qtyOf } from './cart.js';

function stockText(plan) {
  if (plan.category !== STOCKED_CATEGORY) return '';
  if (plan.stock_qty <= 0) return ' · out of stock';
  return ` · ${plan.stock_qty} in stock`;
}

function Tile({ plan, inSale, hasMember, onAdd }) {
  const { currency } = useClub();
  const full = inSale >= mostOf(plan);
  const waiting = isMembership(plan) && !hasMember;
  return (
    <button
      type="button"
      class={`tile${full || waiting ? ' tile-out' : ''}`}
      aria-describedby={waiting ? 'till-needs-member' : undefined}
      onClick={() => onAdd(plan)}
    >
      <span class="tile-name">{plan.name}</span>
      <span class="tile-meta">{plan.category}</span>
      <span class="tile-meta">
        <strong>{formatMoney(plan.price, currency)}</strong>
        {stockText(plan)}
      </span>
      {inSale ? <span class="tile-count">{inSale} in sale</span> : null}
      {waiting ? <span class="tile-meta tile-note">needs a member</span> : null}
    </button>
  );
}

export function ItemTiles({ items, lines, hasMember, onAdd }) {
  const [find, setFind] = useState('');
  if (items.length === 0) return <p class="empty">No active items: add some under Plans &amp; stock.</p>;
  const shown = items.filter((plan) => containsText([plan.name, plan.category], find));

  const onKeyDown = (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    if (shown.length > 0) {
      onAdd(shown[0]);
      setFind('');
    }
  };

  return (
    <div class="grid">
      <label class="field">
        <span class="field-label">Find an item</span>
        <input
          type="search"
          value={find}
          onInput={(event) => setFind(event.currentTarget.value)}
          onKeyDown={onKeyDown}
          placeholder="Type a name, Enter adds the first"
          autocomplete="off"
        />
      </label>
      <div class="tiles" role="group" aria-label="Items for sale">
        {shown.length === 0 ? <p class="empty">No item matches “{find}”.</p> : null}
        {shown.map((plan) => (
          <Tile key={plan.id} plan={plan} inSale={qtyOf(lines, plan.id)} hasMember={hasMember} onAdd={onAdd} />
        ))}
      </div>
      {hasMember ? null : (
        <p class="small muted" id="till-needs-member">
          Memberships renew a member: choose the member first.
        </p>
      )}
    </div>
  );
}
