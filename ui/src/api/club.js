// The club routes, one function each, named after what the desk does.
import { getJson, getJsonIfChanged, getText, postJson } from './client.js';

// The state document without its member list: screens that show members page through them below.
export const fetchLightState = (etag) => getJsonIfChanged('/api/state', { members: 'none' }, etag);
// One page of members: q searches name, number, code and phone; statuses is a list of status words.
export const fetchMembers = ({ q = '', statuses = [], sort = 'newest', offset = 0, limit = 50 } = {}) =>
  getJson('/api/members', { q, status: statuses.join(','), sort, offset, limit });
export const fetchCheckinCandidates = (query) => getJson('/api/checkin-candidates', { query });
// The desk's figures: latest check-ins, today's counts, and a member's visits today when memberId is given.
export const fetchDesk = ({ limit = 12, memberId = 0 } = {}) =>
  getJson('/api/desk', { limit, member_id: memberId || undefined });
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
