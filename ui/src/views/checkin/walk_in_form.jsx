// Sells a walk-in day pass and admits the guest in one step.
import { useEffect, useRef, useState } from 'preact/hooks';
import { BusyButton } from '../../components/busy_button.jsx';
import { TextField, formSetter } from '../../components/field.jsx';
import { Notice } from '../../components/notice.jsx';
import { useClub } from '../../lib/club_context.js';
import { formatMoney } from '../../lib/format.js';
import { CardTitle } from '../../components/headings.jsx';
import { PAYMENT_DEFAULTS, PaymentFields } from '../../components/payment_fields.jsx';

const EMPTY = { guest_name: '', ...PAYMENT_DEFAULTS };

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

  const submit = async (event) => {
    event.preventDefault();
    const sold = await onSell(values);
    if (sold) setValues(EMPTY);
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
          <PaymentFields values={values} set={set} hint="Optional: M-Pesa or card code" />
        </div>
        <Notice kind="error">{error}</Notice>
        <div class="btn-row">
          <BusyButton busy={busy} icon="fa-ticket" busyText="Selling…">
            Sell day pass and admit
          </BusyButton>
        </div>
      </form>
    </section>
  );
}
