// Sells a walk-in day pass and admits the guest in one step.
import { useEffect, useRef, useState } from 'preact/hooks';
import { BusyButton } from '../../components/busy_button.jsx';
import { TextField, formSetter } from '../../components/field.jsx';
import { Notice } from '../../components/notice.jsx';
import { useClub } from '../../lib/club_context.js';
import { formatMoney } from '../../lib/format.js';
import { CardTitle } from '../../components/headings.jsx';
import { PAYMENT_DEFAULTS, PaymentFields, paymentOf } from '../../components/payment_fields.jsx';
import { LivePaymentStatus, useLiveCheckout } from '../../components/live_payment.jsx';
import { isLiveMethod } from '../../lib/live_payments.js';

const EMPTY = { guest_name: '', ...PAYMENT_DEFAULTS };
// What the server charges a walk-in when the catalogue has no day pass.
const STANDARD_WALK_IN_FEE = 500;

// prefill ({ name }) puts a guest's name in and the focus on it: a new object each time the desk asks.
export function WalkInForm({ onSell, busy, error, prefill }) {
  const { state, currency } = useClub();
  const [values, setValues] = useState(EMPTY);
  const set = formSetter(setValues);
  const form = useRef(null);
  useEffect(() => {
    if (!prefill) return;
    set('guest_name')(prefill.name);
    form.current?.querySelector('input')?.focus();
  }, [prefill]);
  const dayPass = state.plans.find((plan) => plan.category === 'Day Pass' && plan.active);
  const live = useLiveCheckout();

  const sell = async (sale) => {
    const sold = await onSell(sale);
    if (sold) {
      setValues(EMPTY);
      live.dismiss();
    }
    return sold;
  };

  const submit = async (event) => {
    event.preventDefault();
    if (live.active) return;
    const sale = { guest_name: values.guest_name, ...paymentOf(values) };
    if (!isLiveMethod(values.payment_method)) {
      await sell(sale);
      return;
    }
    live.begin({
      values,
      saleAmount: dayPass ? dayPass.price : STANDARD_WALK_IN_FEE,
      description: `Walk-in day pass: ${values.guest_name.trim() || 'guest'}`,
      onPaid: (reference, method) => {
        setValues((current) => ({ ...current, payment_method: method, reference_no: reference }));
        return sell({ ...sale, payment_method: method, reference_no: reference });
      },
    });
  };

  return (
    <section class="card" aria-labelledby="walk-in-title">
      <div class="card-head">
        <CardTitle icon="fa-ticket" id="walk-in-title">
          Walk-in day pass
        </CardTitle>
        <span class="muted small">
          {dayPass
            ? `${dayPass.name}: ${formatMoney(dayPass.price, currency)}`
            : 'Standard walk-in fee (no day pass in the catalogue)'}
        </span>
      </div>
      <form class="form" onSubmit={submit} aria-label="Walk-in day pass" ref={form}>
        <TextField
          label="Guest name"
          value={values.guest_name}
          onValue={set('guest_name')}
          autocomplete="off"
          placeholder="Walk-In Day Pass Guest"
        />
        <div class="form-grid">
          <PaymentFields
            offersLive
            values={values}
            set={set}
            hint="Optional: M-Pesa or card code"
            saleAmount={dayPass ? dayPass.price : STANDARD_WALK_IN_FEE}
          />
        </div>
        <Notice kind="error">{error}</Notice>
        <LivePaymentStatus live={live} />
        <div class="btn-row">
          <BusyButton
            busy={busy || live.active}
            icon="fa-ticket"
            busyText={live.active ? 'Waiting for the payment…' : 'Selling…'}
          >
            Sell day pass and admit
          </BusyButton>
        </div>
      </form>
    </section>
  );
}
