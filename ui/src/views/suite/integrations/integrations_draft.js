// The integrations form's working copy, made from the masked settings view, and the save body made from it.
// A secret in the copy is { mode, text }: "keep" sends nothing (the stored secret stays), "replace" sends the
// typed text once, "clear" asks the server to empty it. Nothing in the view is ever a secret in clear, so the
// copy only holds a secret that was typed here.
import { CHANNELS, isSecretMember, providerOf } from './providers.js';
import { SECTIONS } from './integration_fields.js';

export const KEEP = { mode: 'keep', text: '' };

const FIELDS = SECTIONS.flatMap((section) => section.fields);

const plainValue = (field, view) => (field.check ? view[field.key] === true : String(view[field.key] ?? ''));

const storedProvider = (channel, view) => String(view[channel.providerKey] || channel.fallback);

// The stored configuration belongs to the stored provider only; another provider starts blank.
function storedConfig(channel, provider, view) {
  const config = view[channel.configKey];
  return provider === storedProvider(channel, view) && config && typeof config === 'object' ? config : {};
}

export function channelDraft(channel, provider, view) {
  const stored = storedConfig(channel, provider, view);
  const config = {};
  for (const { member } of providerOf(channel, provider).fields) {
    config[member] = isSecretMember(member) ? KEEP : String(stored[member] ?? '');
  }
  return { provider, config };
}

export function draftOf(view) {
  const values = {};
  for (const field of FIELDS) values[field.key] = field.secret ? KEEP : plainValue(field, view);
  const channels = {};
  for (const channel of CHANNELS) channels[channel.id] = channelDraft(channel, storedProvider(channel, view), view);
  return { values, channels };
}

// Whether a secret is set, and the last characters of its mask. The view masks a long secret as its first
// four characters, "..." and its last four; the first four are not shown here.
function secretStatus(configured, mask) {
  if (!configured) return { configured: false, tail: '' };
  const text = String(mask ?? '');
  return { configured: true, tail: text.includes('...') ? `••••${text.slice(-4)}` : text ? '••••••••' : '' };
}

export const topSecretStatus = (field, view) =>
  secretStatus(view[field.secret.configured] === true, field.secret.mask ? view[field.secret.mask] : '');

export function memberSecretStatus(channel, provider, member, view) {
  const stored = storedConfig(channel, provider, view);
  return secretStatus(stored[`${member}Configured`] === true, stored[`${member}Mask`]);
}

// A provider's secret member: JSON null empties it, blank text keeps the stored one, new text replaces it.
function memberValue(value) {
  if (typeof value === 'string') return value;
  if (value.mode === 'clear') return null;
  return value.mode === 'replace' ? value.text : '';
}

// A channel left as it was sends neither its provider nor its configuration, so opening and saving the form
// never writes an empty configuration for a provider nobody set up.
export function integrationsBody(draft, initial) {
  const body = {};
  for (const field of FIELDS) {
    const value = draft.values[field.key];
    if (!field.secret) body[field.key] = value;
    else if (value.mode === 'replace' && value.text.trim()) body[field.key] = value.text;
    else if (value.mode === 'clear' && field.secret.clear) body[field.secret.clear] = true;
  }
  for (const channel of CHANNELS) {
    const { provider, config } = draft.channels[channel.id];
    if (JSON.stringify(draft.channels[channel.id]) === JSON.stringify(initial.channels[channel.id])) continue;
    body[channel.providerKey] = provider;
    const members = Object.keys(config);
    if (members.length) body[channel.configKey] = Object.fromEntries(members.map((m) => [m, memberValue(config[m])]));
  }
  return body;
}
