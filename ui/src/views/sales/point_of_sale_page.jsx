// The counter: pick an item, set the quantity, take the payment. Supplements show their stock before and
// after the sale; the receipt follows.
import { useRef, useState } from 'preact/hooks';
import { sellItem } from '../../api/club.js';
import { SelectField, TextField, formSetter } from '../../components/field.jsx';
import { Icon } from '../../components/icon.jsx';
import { Notice } from '../../components/notice.jsx';
import { ReceiptModal } from '../../components/receipt_modal.jsx';
import { useAction, useClub } from '../../lib/club_context.js';
import { formatMoney } from '../../lib/format.js';
import { STOCKED_CATEGORY } from '../../lib/vocabulary.js';
import { ItemTiles } from './item_tiles.jsx';
import { CardTitle, ScreenHead } from '../../components/headings.jsx';
import { PAYMENT_DEFAULTS, PaymentFields } from '../../components/payment_fields.jsx';
import { FormFooter } from '../../components/form_footer.jsx';
import { hasChanges, useUnsavedGuard } from '../../lib/use_unsaved_guard.js';

const SALE_ORDER = ['Supplement', 'Day Pass', 'PT Package', 'Membership'];
// What every sale starts from. The item stays picked after a sale (the same item is often sold again), but
// the customer and the way they paid belong to the sale just made.
const NEXT_SALE = { qty: '1', member_name: '', ...PAYMENT_DEFAULTS };

// On a phone the sale form sits below the item tiles: a tapped item brings it up, under the sticky header
// and menu, with the focus on its first field so the keyboard or a screen reader carries on from there.
function bringIntoView(card) {
  const top = card.getBoundingClientRect().top;
  if (top < 0 || top > window.innerHeight / 2) card.scrollIntoView({ block: 'start' });
  card.querySelector('select, input')?.focus({ preventScroll: true });
}

export function PointOfSalePage() {
  const { state, currency, notify } = useClub();
  const items = state.plans
    .filter((plan) => plan.active)
    .sort((a, b) => SALE_ORDER.indexOf(a.category) - SALE_ORDER.indexOf(b.category) || a.name.localeCompare(b.name));
  const [values, setValues] = useState(() => ({ plan_id: '', ...NEXT_SALE }));
  const [lastSale, setLastSale] = useState(null);
  const [receipt, setReceipt] = useState('');
  const saleCard = useRef(null);
  const set = formSetter(setValues);
  const item = items.find((plan) => String(plan.id) === values.plan_id);
  const qty = Math.max(0, Math.floor(Number(values.qty) || 0));
  const sale = useAction(() => sellItem({ ...values, plan_id: Number(values.plan_id) || 0, qty }));
  // Picking an item alone is one tap to redo; what was typed for the sale is what a slip would lose.
  useUnsavedGuard(hasChanges(values, NEXT_SALE));

  // A refusal was about the item it was sold as ("Insufficient stock for …"), so it goes with that item.
  const chooseItem = (id) => {
    set('plan_id')(id);
    sale.setError('');
  };
  const chooseTile = (id) => {
    chooseItem(id);
    if (saleCard.current) bringIntoView(saleCard.current);
  };

  const submit = async (event) => {
    event.preventDefault();
    const reply = await sale.run();
    if (reply) {
      setLastSale({ ...reply, item: item.name, category: item.category, qty });
      notify(`Sold ${qty} × ${item.name}: ${formatMoney(reply.total, currency)} (${reply.receipt_no}).`);
      setValues((current) => ({ ...current, ...NEXT_SALE }));
    }
  };

  return (
    <div class="grid">
      <ScreenHead icon="fa-cash-register" title="Point of sale">
        <a class="btn btn-secondary" href="#/catalogue">
          <Icon name="fa-tags" />
          <span>Plans &amp; stock</span>
        </a>
      </ScreenHead>
      <div class="grid cols-main-side">
        <section class="card" aria-labelledby="items-title">
          <div class="card-head">
            <CardTitle icon="fa-basket-shopping" id="items-title">
              Items
            </CardTitle>
          </div>
          <ItemTiles items={items} selected={values.plan_id} onSelect={chooseTile} />
        </section>
        <section class="card" aria-labelledby="sale-title" ref={saleCard} style="scroll-margin-top:7rem">
          <div class="card-head">
            <CardTitle icon="fa-cart-shopping" id="sale-title">
              Sale
            </CardTitle>
          </div>
          <form class="form" onSubmit={submit} aria-label="Sale">
            <SelectField
              label="Item"
              value={values.plan_id}
              onValue={chooseItem}
              options={[
                { value: '', label: 'Choose an item…' },
                ...items.map((plan) => ({ value: String(plan.id), label: `${plan.name} (${plan.category})` })),
              ]}
            />
            {item ? (
              <p class="muted small">
                {formatMoney(item.price, currency)} each
                {item.category === STOCKED_CATEGORY ? ` · ${item.stock_qty} in stock` : ''}
              </p>
            ) : null}
            <div class="form-grid">
              <TextField
                label="Quantity"
                value={values.qty}
                onValue={set('qty')}
                type="number"
                min="1"
                step="1"
                inputMode="numeric"
              />
              <TextField
                label="Customer name"
                value={values.member_name}
                onValue={set('member_name')}
                autocomplete="off"
                placeholder="Walk-In Customer"
              />
              <PaymentFields values={values} set={set} />
            </div>
            <div class="summary-line">
              <span>Total</span>
              <strong data-testid="sale-total">{formatMoney(item ? item.price * qty : 0, currency)}</strong>
            </div>
            <FormFooter
              action={sale}
              label="Record sale"
              icon="fa-cash-register"
              busyText="Recording…"
              disabled={sale.busy || !item}
            />
          </form>
          {lastSale ? (
            <section class="grid" style="margin-top:0.8rem" aria-label="Last sale">
              <Notice kind="ok">
                {lastSale.qty} × {lastSale.item}: {formatMoney(lastSale.total, currency)}, receipt {lastSale.receipt_no}
                .{lastSale.category === STOCKED_CATEGORY ? ` Stock left: ${lastSale.remaining_stock}.` : ''}
              </Notice>
              <div class="btn-row">
                <button type="button" class="btn btn-secondary" onClick={() => setReceipt(lastSale.receipt_no)}>
                  <Icon name="fa-receipt" />
                  <span>Show receipt</span>
                </button>
              </div>
            </section>
          ) : null}
        </section>
      </div>
      {receipt ? <ReceiptModal receiptKey={receipt} onClose={() => setReceipt('')} /> : null}
    </div>
  );
}
