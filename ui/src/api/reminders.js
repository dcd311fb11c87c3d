// The suite's renewal reminder routes: the settings with their log, who a run would message today, and a run
// started from the desk. Refusals carry the server's own sentence, shown as it is.
import { getJson, postJson } from './client.js';

export const fetchReminders = () => getJson('/api/zevaro/reminders');
export const saveReminderSettings = (settings) => postJson('/api/zevaro/reminders/settings', settings);
export const previewReminders = () => getJson('/api/zevaro/reminders/preview');
export const sendRemindersNow = () => postJson('/api/zevaro/reminders/send-now', {});
