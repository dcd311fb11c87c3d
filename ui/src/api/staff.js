// The staff access routes: who may use the desk, their sign-in and sign-out, and saving users and roles.
import { getJson, postJson, staffToken } from './client.js';

export const fetchStaffConfig = () => getJson('/api/zevaro/rbac/config');

export const signIn = (userId, pin) => postJson('/api/zevaro/rbac/login', { userId, pin });

export const signOut = () => postJson('/api/zevaro/rbac/logout', { token: staffToken() });

export const saveStaffAccess = (changes) => postJson('/api/zevaro/rbac/save', { token: staffToken(), ...changes });
