// The till: items go into one sale (tiles, or found by name), each line's quantity kept within the stock, an
// optional member whose membership the sale can renew, one payment for the lot, and the sale's receipt.
import { useRef, useState } from 'preact/hooks';
import { chargeTillSale } from '../../api/money.js';
import { formSetter } from '../../components/field.jsx';
import { BusyButton } from '../../components/busy_button.jsx';
import { CardTitle, ScreenHead } from '../../components/headings.jsx';
import { Icon } from '../../components/icon.jsx';
import { Notice } from '../../components/notice.jsx';
import { PAYMENT_DEFAULTS, PaymentFields } from '../../components/payment_fields.jsx';
import { LivePaymentStatus, useLiveCheckout } from '../../components/live_payment.jsx';
import { isLiveMethod } from '../../lib/live_payments.js';
import { ReceiptModal } from '../../components/receipt_modal.jsx';
import { openDrawerAfterSale } from '../../lib/cash_drawer.js';
import { useAction, useClub } from '../../lib/club_context.js';
import { formatMoney } from '../../lib/format.js';
import { hasChanges, useUnsavedGuard } from '../../lib/use_unsaved_guard.js';
import { addOne, itemCount, priceLines, removeLine, saleTotal, setQty } from './cart.js';
import { CartLines } from './cart_lines.jsx';
import { ChargeBar } from './charge_bar.jsx';
import { ItemTiles } from './item_tiles.jsx';
import { LastSale, RenewedNote } from './last_sale.jsx';
import { TillCustomer } from './till_customer.jsx';

const SALE_ORDER = ['Supplement', 'Day Pass', 'PT Package', 'Membership'];
// What every sale starts from: the customer and the way they paid belong to the sale just made.
const NEXT_SALE = { member_query: '', customer_name: '', ...PAYMENT_DEFAULTS };
const FORM_ID = 'till-sale';

// The phone's way from the bar to the sale: the sale comes up under the sticky header and menu, with the
// focus on its first control so the keyboard or a screen reader carries on from there.
function bringIntoView(card) {
  card.scrollIntoView({ block: 'start' });
  card.querySelector('form input, form select')?.focus({ preventScroll: true });
}

export function PointOfSalePage() {
  const { state, currency, notify, reload } = useClub();
  const items = state.plans
    .filter((plan) => plan.active)
    .sort((a, b) => SALE_ORDER.indexOf(a.category) - SALE_ORDER.indexOf(b.category) || a.name.localeCompare(b.name));
  const [lines, setLines] = useState([]);
  const [values, setValues] = useState(NEXT_SALE);
  const [member, setMember] = useState(null);
  const [refusal, setRefusal] = useState('');
  const [lastSale, setLastSale] = useState(null);
  const [receipt, setReceipt] = useState(null);
  const saleCard = useRef(null);
  const set = formSetter(setValues);
  const hasMember = Boolean(member);
  const priced = priceLines(lines, state.plans, { hasMember });
  const total = saleTotal(priced);
  const problem = priced.find((line) => line.problem)?.problem ?? '';
  const blocked = priced.length === 0 || Boolean(problem);

  const sale = useAction((body) => chargeTillSale(body));
  const live = useLiveCheckout();
  // The sale as it stands now; a live payment keeps the one it was started for.
  const saleBody = (payment_method, reference_no) => ({
    member_id: member?.id ?? 0,
    customer_name: member ? member.full_name : values.customer_name.trim(),
    payment_method,
    reference_no: reference_no.trim(),
    lines: lines.map(({ plan_id, qty }) => ({ plan_id, qty })),
  });
  useUnsavedGuard(lines.length > 0 || hasMember || hasChanges(values, NEXT_SALE));

  // Every change to the sale answers the last refusal: it was about the sale as it stood.
  const change = ({ lines: next, refusal: why = '' }) => {
    setLines(next);
    setRefusal(why);
    sale.setError('');
  };
  const add = (plan) => change(addOne(lines, plan, { hasMember }));
  const changeQty = (line, qty) => line.plan && change(setQty(lines, line.plan, qty));
  const remove = (line) => change({ lines: removeLine(lines, line.plan_id) });
  const chooseMember = (picked) => {
    setMember(picked);
    setRefusal('');
    if (!picked) set('member_query')('');
  };

  const finish = (reply, paymentMethod) => {
    if (!reply) {
      // A refusal is often about stock another desk sold meanwhile: the tiles and lines show it once loaded.
      reload();
      return false;
    }
    const renewing = lines.some((line) => line.membership);
    const done = { ...reply, renewed: renewing && reply.member ? reply.member : null, before: member };
    setLastSale(done);
    setReceipt(done);
    notify(`Charged ${formatMoney(reply.total, currency)} (${reply.receipt_no}).`);
    // Not awaited: the next customer is served while the drawer opens, and a drawer that fails only says so.
    openDrawerAfterSale(paymentMethod, notify);
    setLines([]);
    setMember(null);
    setValues(NEXT_SALE);
    setRefusal('');
    live.dismiss();
    return true;
  };

  const submit = async (event) => {
    event.preventDefault();
    if (blocked || live.active) return;
    if (isLiveMethod(values.payment_method)) {
      const started = saleBody;
      live.begin({
        values,
        saleAmount: total,
        knownPhone: member?.phone ?? '',
        description: `Sale: ${priced.map((line) => `${line.name} x${line.qty}`).join(', ')}`.slice(0, 120),
        onPaid: async (reference, method) => {
          // Kept in the form too: should the recording fail, Charge records it with this reference.
          setValues((current) => ({ ...current, payment_method: method, reference_no: reference }));
          return finish(await sale.run(started(method, reference)), method);
        },
      });
      return;
    }
    finish(await sale.run(saleBody(values.payment_method, values.reference_no)), values.payment_method);
  };

  return (
    <div class="grid till">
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
          <ItemTiles items={items} lines={lines} hasMember={hasMember} onAdd={add} />
        </section>
        <section class="card till-sale" aria-labelledby="sale-title" ref={saleCard}>
          <div class="card-head">
            <CardTitle icon="fa-cart-shopping" id="sale-title">
              Sale
            </CardTitle>
            {lines.length ? (
              <button type="button" class="btn btn-ghost btn-sm" onClick={() => change({ lines: [] })}>
                <Icon name="fa-trash-can" />
                <span>Empty the sale</span>
              </button>
            ) : null}
          </div>
          <form class="form" id={FORM_ID} onSubmit={submit} aria-label="Sale">
            <Notice kind="warn" className="till-refusal">
              {refusal}
            </Notice>
            <CartLines priced={priced} onQty={changeQty} onRemove={remove} />
            <div class="summary-line till-total">
              <span>Total</span>
              <strong data-testid="sale-total">{formatMoney(total, currency)}</strong>
            </div>
            <div class="form-grid">
              <TillCustomer values={values} set={set} member={member} onMember={chooseMember} />
              <PaymentFields offersLive values={values} set={set} knownPhone={member?.phone ?? ''} saleAmount={total} />
            </div>
            <Notice kind="error">{sale.error}</Notice>
            <LivePaymentStatus live={live} />
            <BusyButton
              busy={sale.busy || live.active}
              disabled={blocked}
              icon="fa-cash-register"
              busyText={live.active ? 'Waiting for the payment…' : 'Charging…'}
              className="btn-lg till-charge"
            >
              Charge
            </BusyButton>
          </form>
          <LastSale sale={lastSale} onReceipt={() => setReceipt(lastSale)} />
        </section>
      </div>
      <ChargeBar
        formId={FORM_ID}
        count={itemCount(lines)}
        total={total}
        busy={sale.busy || live.active}
        blocked={blocked}
        onShowSale={() => bringIntoView(saleCard.current)}
      />
      {receipt ? (
        <ReceiptModal
          receiptKey={receipt.receipt_no}
          kind="till"
          title={`Receipt ${receipt.receipt_no}`}
          phone={receipt.before?.phone || receipt.member?.phone}
          onClose={() => setReceipt(null)}
        >
          <RenewedNote sale={receipt} />
        </ReceiptModal>
      ) : null}
    </div>
  );
}
