// The suite routes behind the Suite screens and the header's alerts: the info document (masked integration
// settings, the alert list), integration settings, the test notification, the business profile and the
// customer list.
import { deleteJson, getJson, postJson, postRecord } from './client.js';

export const fetchSuiteInfo = () => getJson('/api/zevaro/info');

export const saveIntegrations = (body) => postJson('/api/zevaro/integrations', body);

export const sendTestNotification = () => postJson('/api/zevaro/notify', {});

export const fetchBusinessProfile = () => getJson('/api/zevaro/business-profile');
// The server stores every member it is sent, so only the profile's own fields go.
export const saveBusinessProfile = (profile) => postRecord('/api/zevaro/business-profile', profile);

// q matches name, phone, e-mail, tax PIN or NFC tag, ignoring case; empty lists everyone.
export const fetchCustomers = (q) => getJson('/api/zevaro/customers', { q });
export const saveCustomer = (customer) => postJson('/api/zevaro/customers', customer);
export const deleteCustomer = (id) => deleteJson('/api/zevaro/customers', { id });
