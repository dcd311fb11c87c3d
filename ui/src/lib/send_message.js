// The four ways the desk sends a message, and the one call that sends on any of them. "SMS" goes through the
// SMS provider stored in the integration settings, "GSM modem" through the modem on this PC; e-mail and
// WhatsApp through theirs. WhatsApp without a provider account ("direct_wa") sends nothing from the server:
// the desk opens WhatsApp itself with the number and the text filled in.
import { sendMessage, sendSms } from '../api/messaging.js';

export const MESSAGE_CHANNELS = [
  { id: 'sms', label: 'SMS', icon: 'fa-comment-sms', byPhone: true },
  { id: 'modem', label: 'SMS by GSM modem', icon: 'fa-sim-card', byPhone: true },
  { id: 'email', label: 'E-mail', icon: 'fa-envelope', byPhone: false },
  { id: 'whatsapp', label: 'WhatsApp', icon: 'fa-comments', byPhone: true },
];

export const channelById = (id) => MESSAGE_CHANNELS.find((channel) => channel.id === id) ?? MESSAGE_CHANNELS[0];

// The channel a new message starts on: the modem when the settings send bulk SMS through it.
export const startingChannel = (integrations) => (integrations?.defaultSmsChannel === 'modem' ? 'modem' : 'sms');

// A phone number as WhatsApp's links want it: the country code and the number, digits only. Local numbers
// are read as the server reads them (07XXXXXXXX and 7XXXXXXXX are Kenyan).
export function whatsAppNumber(phone) {
  const digits = String(phone ?? '').replace(/\D/g, '');
  if (digits.length === 10 && digits.startsWith('0')) return `254${digits.slice(1)}`;
  if (digits.length === 9 && (digits.startsWith('7') || digits.startsWith('1'))) return `254${digits}`;
  return digits;
}

export const whatsAppLink = (phone, text) =>
  `https://wa.me/${whatsAppNumber(phone)}?text=${encodeURIComponent(String(text ?? ''))}`;

// Answers { text, link }: the server's own sentence, and for WhatsApp on this PC the link that was opened
// (shown too, for a browser that blocked the new tab). A refusal throws the server's error.
export async function sendOn(channelId, { recipient, subject, message }) {
  const to = String(recipient ?? '').trim();
  const text = String(message ?? '').trim();
  if (channelId === 'modem') {
    const reply = await sendSms({ channel: 'modem', recipient: to, message: text });
    return { text: reply.message || 'Sent.' };
  }
  const reply = await sendMessage({
    channel: channelId,
    recipient: to,
    message: text,
    ...(channelId === 'email' && String(subject ?? '').trim() ? { subject: String(subject).trim() } : {}),
  });
  if (!reply.directWa) return { text: reply.message || 'Sent.' };
  const link = whatsAppLink(to, text);
  const opened = window.open(link, '_blank');
  if (opened) opened.opener = null;
  return { text: reply.message || 'Opening WhatsApp directly.', link };
}
