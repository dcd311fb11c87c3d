// The money routes: the till's many-line sale and its receipt, voids and refunds, the PT cancellation that
// can hand the fee back, and the owner's day-end figures.
import { apiUrl, getJson, postJson } from './client.js';

export const chargeTillSale = (body) => postJson('/api/till-sale', body);
export const tillReceiptPath = (key) => `/api/till-receipt/${encodeURIComponent(String(key).trim())}`;
export const fetchTillReceiptJson = (key) => getJson(tillReceiptPath(key), { format: 'json' });

// kind "void" or "refund"; amount only for a refund (left out, the server refunds all that is left).
export const correctPayment = (body) => postJson('/api/payment-correction', body);
export const cancelPtSession = (body) => postJson('/api/pt-session-cancel', body);

export const fetchCashUp = (date) => getJson('/api/cash-up', { date });
export const cashUpExportUrl = (date) => apiUrl('/api/cash-up/export', { date });
