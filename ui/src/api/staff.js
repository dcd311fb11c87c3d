// The staff access routes: who may use the desk, their sign-in and sign-out, and saving users and roles.
import { getJson, postJson, staffToken } from './client.js';

export const fetchStaffConfig = () => getJson('/api/zevaro/rbac/config');

export const signIn = (userId, pin) => postJson('/api/zevaro/rbac/login', { userId, pin });

// The token is passed in when the desk has already let go of it (a lock drops it before the server answers).
export const signOut = (token = staffToken()) => postJson('/api/zevaro/rbac/logout', { token });

export const saveStaffAccess = (changes) => postJson('/api/zevaro/rbac/save', { token: staffToken(), ...changes });
