// The club routes, one function each, named after what the desk does.
import { getJson, getText, postJson } from './client.js';

export const fetchState = () => getJson('/api/state');
export const checkIn = (body) => postJson('/api/checkin', body);
export const registerMember = (body) => postJson('/api/member', body);
export const memberAction = (body) => postJson('/api/renew', body);
export const savePlan = (body) => postJson('/api/plan', body);
export const sellItem = (body) => postJson('/api/supplement-sale', body);
export const saveTrainer = (body) => postJson('/api/trainer', body);
export const savePtSession = (body) => postJson('/api/pt-session', body);
export const saveSettings = (body) => postJson('/api/settings', body);
export const applyPreset = (preset) => postJson('/api/preset', { preset });
export const fetchReportPreview = (type, from, to) => getJson('/api/report-preview', { type, from, to });
export const receiptPath = (key) => `/api/receipt/${encodeURIComponent(String(key).trim())}`;
export const fetchReceiptJson = (key) => getJson(receiptPath(key), { format: 'json' });
export const fetchThermalReceipt = (key) => getText(receiptPath(key), { format: 'thermal' });
