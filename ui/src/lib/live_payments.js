// The payment methods the desk collects live, through the club's own merchant accounts: the customer is
// asked by the provider and the sale is recorded only once the provider confirms. The club's books know
// four methods; each live method is recorded under the one its money really arrives as.
import { chargePaystack, createPayPalOrder, verifyPayPalOrder, verifyPaystack } from '../api/merchant.js';

export const LIVE_MPESA = 'live-mpesa';
export const LIVE_PAYPAL = 'live-paypal';

export const LIVE_METHODS = {
  [LIVE_MPESA]: {
    label: 'M-Pesa prompt to phone',
    provider: 'M-Pesa',
    // Recorded as M-Pesa, the same as a code the desk typed in.
    records: 'M-Pesa',
    currencyOf: (integrations) => String(integrations?.paystackCurrency || 'KES').trim().toUpperCase(),
    configured: (integrations) => integrations?.paystackSecretConfigured === true,
  },
  [LIVE_PAYPAL]: {
    label: 'PayPal',
    provider: 'PayPal',
    // The books have no PayPal method and take an unknown one for cash, which would put PayPal money in the
    // day-end's drawer count; PayPal is paid by card or wallet, never in the drawer.
    records: 'Card',
    currencyOf: () => 'USD',
    configured: (integrations) =>
      integrations?.paypalSecretConfigured === true && String(integrations?.paypalClientId ?? '').trim() !== '',
  },
};

export const isLiveMethod = (method) => Object.hasOwn(LIVE_METHODS, method);

// The live methods this club has keys for, as choices for the payment method list.
export const liveMethodChoices = (integrations) =>
  Object.entries(LIVE_METHODS)
    .filter(([, method]) => method.configured(integrations))
    .map(([value, method]) => ({ value, label: method.label }));

// What to ask the provider for: the amount the desk typed, else the sale's own when the provider takes the
// club's currency. Answers { amount } or { problem }.
export function amountToCollect({ typed, saleAmount, saleCurrency, providerCurrency }) {
  const text = String(typed ?? '').trim();
  if (text !== '') {
    const amount = Number(text);
    return Number.isFinite(amount) && amount > 0
      ? { amount: Math.round(amount * 100) / 100 }
      : { problem: `Enter the amount in ${providerCurrency} as a number greater than zero.` };
  }
  if (String(saleCurrency).toUpperCase() !== providerCurrency) {
    return { problem: `The sale is in ${saleCurrency}: enter the amount to collect in ${providerCurrency}.` };
  }
  return saleAmount > 0 ? { amount: saleAmount } : { problem: 'There is nothing to charge yet.' };
}

// Starts the payment with the provider. Answers the reference to watch, the provider's words and, when the
// customer pays on a web page (Paystack's checkout, PayPal's approval), that page.
export async function startLivePayment(method, { amount, phone, description }) {
  if (method === LIVE_MPESA) {
    const reply = await chargePaystack({ amount, phone, description, hostedOnly: false });
    return {
      reference: reply.reference,
      message: reply.message,
      checkoutUrl: reply.fallback_checkout ? reply.authorization_url : '',
    };
  }
  // The page is opened by the desk (through the same route as Paystack's), not by the order call.
  const reply = await createPayPalOrder({ amountUsd: amount, description, openBrowser: false });
  return { reference: reply.orderId, message: reply.message, checkoutUrl: reply.approve_url };
}

// Statuses after which the customer can no longer pay on this reference. Paystack calls a checkout the
// customer has not finished yet "abandoned", so that one is still waited on.
const DECLINED = new Set(['failed', 'reversed', 'voided', 'declined']);

// One look at the provider: "paid", "declined" (with the provider's reason) or "waiting".
export async function checkLivePayment(method, reference) {
  const reply = method === LIVE_MPESA ? await verifyPaystack(reference) : await verifyPayPalOrder(reference);
  const status = String(reply.status ?? '').toLowerCase();
  if (reply.paid === true) return { state: 'paid', reference: String(reply.reference || reference) };
  if (DECLINED.has(status)) return { state: 'declined', reason: String(reply.gateway_response || status) };
  return { state: 'waiting' };
}
