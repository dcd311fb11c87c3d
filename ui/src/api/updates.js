// The update routes: ask for a check in the background, and restart into a staged update.
import { postJson } from './client.js';

export const checkForUpdates = () => postJson('/api/zevaro/check-update', {});

export const restartToUpdate = () => postJson('/api/zevaro/restart-update', {});

// Whether the program answers at all: the identity document needs no sign-in, so it tells a restarting
// server from a running one.
export async function serverAnswers() {
  try {
    const reply = await fetch('/api/zevaro/sync/ping', { cache: 'no-store' });
    return reply.ok;
  } catch {
    return false;
  }
}
