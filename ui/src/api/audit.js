// The audit trail: who changed what, newest first, one page at a time.
import { getJson } from './client.js';

export const fetchAudit = ({ from = '', to = '', q = '', offset = 0, limit = 50 } = {}) =>
  getJson('/api/audit', { from, to, q, offset, limit });
