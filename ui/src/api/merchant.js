// The merchant payment routes: a charge started with Paystack (an M-Pesa prompt on the customer's phone, or
// Paystack's checkout page when no prompt could be sent) or a PayPal order, each then watched through its
// verify route; and the route that opens a checkout page in this PC's browser.
import { getJson, postJson } from './client.js';

export const chargePaystack = (body) => postJson('/api/zevaro/customer-paystack/charge', body);
export const verifyPaystack = (reference) => getJson('/api/zevaro/customer-paystack/verify', { reference });
export const createPayPalOrder = (body) => postJson('/api/zevaro/customer-paypal/create', body);
export const verifyPayPalOrder = (orderId) => getJson('/api/zevaro/customer-paypal/verify', { orderId });
export const openInBrowser = (url) => postJson('/api/zevaro/open-url', { url });
