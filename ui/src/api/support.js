// The vendor's support desk, reached through the program: tickets (kept here and resent until the vendor
// has them) and requests for a new messaging provider, which are tickets too.
import { postJson } from './client.js';

export const sendSupportTicket = (ticket) => postJson('/api/zevaro/support-ticket', ticket);
export const requestProvider = (request) => postJson('/api/zevaro/provider-request', request);
