// How a sale is paid: the method and the reference (an M-Pesa or card code). Left empty, the server makes
// the reference from the receipt number. A live method (an M-Pesa prompt, PayPal) asks for the customer's
// phone and the amount instead: its reference comes from the provider once the customer has paid.
import { SelectField, TextField } from './field.jsx';
import { LivePaymentFields } from './live_payment.jsx';
import { DEFAULT_PAYMENT_METHOD, PAYMENT_METHODS } from '../lib/vocabulary.js';
import { isLiveMethod, liveMethodChoices } from '../lib/live_payments.js';
import { useSuiteInfo } from '../lib/suite_info.js';

// The starting payment values of every form that takes money, so each screen starts on the same method.
// live_phone stays null until the desk types one, so the known phone (the member's) shows until then.
export const PAYMENT_DEFAULTS = { payment_method: DEFAULT_PAYMENT_METHOD, reference_no: '', live_phone: null, live_amount: '' };

// The payment as the club routes take it: the live fields are the desk's, never the server's.
export const paymentOf = (values) => ({ payment_method: values.payment_method, reference_no: values.reference_no });

// offersLive: the form can take a live payment (it starts it and records the sale on confirmation); any
// other form offers only the methods whose reference the desk types.
export function PaymentFields({ values, set, hint, offersLive = false, knownPhone, saleAmount }) {
  const { info } = useSuiteInfo();
  const options = offersLive ? [...PAYMENT_METHODS, ...liveMethodChoices(info?.integrations)] : PAYMENT_METHODS;
  return (
    <>
      <SelectField
        label="Payment method"
        value={values.payment_method}
        onValue={set('payment_method')}
        options={options}
      />
      {isLiveMethod(values.payment_method) ? (
        <LivePaymentFields values={values} set={set} knownPhone={knownPhone} saleAmount={saleAmount} />
      ) : (
        <TextField
          label="Payment reference"
          value={values.reference_no}
          onValue={set('reference_no')}
          autocomplete="off"
          hint={hint}
        />
      )}
    </>
  );
}
