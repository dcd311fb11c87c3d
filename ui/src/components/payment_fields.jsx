// How a sale is paid: the method and the reference (an M-Pesa or card code). Left empty, the server makes
// the reference from the receipt number.
import { SelectField, TextField } from './field.jsx';
import { DEFAULT_PAYMENT_METHOD, PAYMENT_METHODS } from '../lib/vocabulary.js';

// The starting payment values of every form that takes money, so each screen starts on the same method.
export const PAYMENT_DEFAULTS = { payment_method: DEFAULT_PAYMENT_METHOD, reference_no: '' };

export function PaymentFields({ values, set, hint }) {
  return (
    <>
      <SelectField
        label="Payment method"
        value={values.payment_method}
        onValue={set('payment_method')}
        options={PAYMENT_METHODS}
      />
      <TextField
        label="Payment reference"
        value={values.reference_no}
        onValue={set('reference_no')}
        autocomplete="off"
        hint={hint}
      />
    </>
  );
}
