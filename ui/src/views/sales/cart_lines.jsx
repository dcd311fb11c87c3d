// The lines of the sale: each with fewer/more buttons, a quantity that can be typed, a remove button and its
// total. Every control is a plain button or field, so Tab reaches them all in reading order.
import { Icon } from '../../components/icon.jsx';
import { useClub } from '../../lib/club_context.js';
import { formatMoney } from '../../lib/format.js';
import { mostOf } from './cart.js';

function QuantityControls({ line, onQty }) {
  const { plan, qty, name } = line;
  const most = plan ? mostOf(plan) : qty;
  if (plan && most === 1 && line.membership) return <span class="cart-qty-fixed">1</span>;
  return (
    <span class="cart-qty">
      <button
        type="button"
        class="btn btn-secondary btn-sm"
        aria-label={`One fewer ${name}`}
        onClick={() => onQty(line, qty - 1)}
      >
        <Icon name="fa-minus" />
      </button>
      <input
        class="input"
        type="number"
        inputMode="numeric"
        min="1"
        max={most}
        step="1"
        value={qty}
        aria-label={`Quantity of ${name}`}
        // Emptied while a new number is typed: the line keeps its quantity until a number is there.
        onInput={(event) => {
          const field = event.currentTarget;
          const typed = Math.floor(Number(field.value));
          if (field.value === '' || !(typed >= 1)) return;
          onQty(line, typed);
          // A number above what the sale may hold is cut down in the field too, not only in the sale.
          if (typed > most) field.value = String(most);
        }}
        // Enter settles the typed number; it never charges the sale from here.
        onKeyDown={(event) => {
          if (event.key === 'Enter') event.preventDefault();
        }}
        onBlur={(event) => {
          event.currentTarget.value = String(qty);
        }}
      />
      <button
        type="button"
        class="btn btn-secondary btn-sm"
        aria-label={`One more ${name}`}
        disabled={!plan || qty >= most}
        onClick={() => onQty(line, qty + 1)}
      >
        <Icon name="fa-plus" />
      </button>
    </span>
  );
}

export function CartLines({ priced, onQty, onRemove }) {
  const { currency } = useClub();
  if (priced.length === 0) {
    return <p class="empty cart-empty">The sale is empty: tap an item, or find it by name.</p>;
  }
  return (
    <ul class="cart-lines" aria-label="Sale lines">
      {priced.map((line) => (
        <li key={line.plan_id} class={`cart-line${line.problem ? ' cart-line-problem' : ''}`}>
          <div class="cart-line-name">
            <strong>{line.name}</strong>
            <span class="small muted">
              {line.plan ? `${formatMoney(line.plan.price, currency)} each` : ''}
              {line.membership ? ' · renews the member' : ''}
            </span>
            {line.problem ? <span class="cart-line-warning">{line.problem}</span> : null}
          </div>
          <QuantityControls line={line} onQty={onQty} />
          <strong class="cart-line-amount num" data-testid="line-total">
            {formatMoney(line.amount, currency)}
          </strong>
          <button
            type="button"
            class="btn btn-ghost btn-sm cart-remove"
            aria-label={`Remove ${line.name}`}
            onClick={() => onRemove(line)}
          >
            <Icon name="fa-xmark" />
          </button>
        </li>
      ))}
    </ul>
  );
}
