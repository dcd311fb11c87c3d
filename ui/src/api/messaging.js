// The suite's sending routes: "sms/send" for MSpace or the GSM modem on this PC, "messaging/send" for every
// channel through its stored provider. Both answer the server's own sentence, shown as it is.
import { postJson } from './client.js';

export const sendSms = (body) => postJson('/api/zevaro/sms/send', body);
export const sendMessage = (body) => postJson('/api/zevaro/messaging/send', body);
