// Team sync: one sync with the vendor's relay room now. Blank codes use the ones this desk has stored.
import { postJson } from './client.js';

export const syncWithTeamNow = (syncRoomCode, syncPasskey) =>
  postJson('/api/zevaro/sync/cloud-now', { syncRoomCode, syncPasskey });
