// The desk's side of a live payment, shared by every form that takes money: the phone and amount fields of
// a live method, the wait for the customer with its Cancel button, and why a payment recorded nothing.
import { TextField } from './field.jsx';
import { Icon } from './icon.jsx';
import { Notice } from './notice.jsx';
import { useClub } from '../lib/club_context.js';
import { formatMoney } from '../lib/format.js';
import { LIVE_METHODS, LIVE_MPESA, amountToCollect, isLiveMethod } from '../lib/live_payments.js';
import { useSuiteInfo } from '../lib/suite_info.js';
import { useLivePayment } from '../lib/use_live_payment.js';

const currencyFor = (method, info) => LIVE_METHODS[method].currencyOf(info?.integrations);

export function LivePaymentFields({ values, set, knownPhone = '', saleAmount = 0 }) {
  const { currency } = useClub();
  const { info } = useSuiteInfo();
  const method = values.payment_method;
  if (!isLiveMethod(method)) return null;
  const collectIn = currencyFor(method, info);
  const sameCurrency = String(currency).toUpperCase() === collectIn;
  return (
    <>
      {method === LIVE_MPESA ? (
        <TextField
          label="Customer's M-Pesa phone"
          value={values.live_phone ?? knownPhone}
          onValue={set('live_phone')}
          type="tel"
          autocomplete="off"
          hint="The prompt goes to this phone. Left empty, the customer pays on Paystack's checkout page."
        />
      ) : null}
      <TextField
        label={`Amount to collect (${collectIn})`}
        value={values.live_amount}
        onValue={set('live_amount')}
        type="number"
        inputMode="decimal"
        min="0"
        step="0.01"
        autocomplete="off"
        placeholder={sameCurrency && saleAmount > 0 ? String(saleAmount) : ''}
        hint={
          sameCurrency
            ? `Left empty: the sale's ${formatMoney(saleAmount, currency)}`
            : `The sale is ${formatMoney(saleAmount, currency)}: enter what the customer pays in ${collectIn}.`
        }
      />
    </>
  );
}

// The live payment of one form. begin() checks what the desk entered and starts the payment; the sale is
// recorded by onPaid once the provider confirms it.
export function useLiveCheckout() {
  const { currency } = useClub();
  const { info } = useSuiteInfo();
  const live = useLivePayment();

  const begin = ({ values, saleAmount, knownPhone = '', description, onPaid }) => {
    if (live.active) return;
    const method = values.payment_method;
    const { amount, problem } = amountToCollect({
      typed: values.live_amount,
      saleAmount,
      saleCurrency: currency,
      providerCurrency: currencyFor(method, info),
    });
    if (problem) {
      live.refuse(problem);
      return;
    }
    const phone = method === LIVE_MPESA ? String(values.live_phone ?? knownPhone).trim() : '';
    live.start({ method, amount, phone, description, onPaid });
  };
  return { ...live, begin };
}

export function LivePaymentStatus({ live }) {
  if (live.phase === 'stopped') {
    return (
      <div class="live-payment-result">
        <Notice kind={live.kind}>{live.message}</Notice>
      </div>
    );
  }
  if (!live.active) return null;
  const waiting = live.phase === 'waiting';
  return (
    <section class="live-payment" aria-label="Live payment" aria-live="polite">
      <p class="live-payment-state" role="status">
        <Icon name="fa-spinner" spin />
        <span>
          {live.phase === 'starting'
            ? `Starting the ${live.provider} payment…`
            : live.phase === 'recording'
              ? `${live.provider} payment confirmed (${live.reference}). Recording the sale…`
              : `Waiting for the customer to pay by ${live.provider}…`}
        </span>
      </p>
      {waiting && live.message ? <p class="muted small">{live.message}</p> : null}
      {waiting && live.reference ? (
        <p class="muted small">
          Reference <code>{live.reference}</code>
        </p>
      ) : null}
      {waiting && live.checkoutUrl ? (
        <p class="small">
          <a href={live.checkoutUrl} target="_blank" rel="noopener noreferrer">
            Open the checkout page again
          </a>
        </p>
      ) : null}
      {live.phase !== 'recording' ? (
        <button type="button" class="btn btn-secondary btn-sm" onClick={live.cancel}>
          <Icon name="fa-xmark" />
          <span>Cancel</span>
        </button>
      ) : null}
    </section>
  );
}
