// A renewal reminder's text as the server fills it, so the settings can show a sample while the template is
// typed. It reads the template the way the server does: one pass from left to right, unknown fields and stray
// braces kept as written, and a value never read again as a field.

export const REMINDER_FIELDS = [
  { name: 'firstName', label: 'first name' },
  { name: 'plan', label: 'plan' },
  { name: 'expiryDate', label: 'expiry date' },
  { name: 'daysLeft', label: 'days left' },
];

export const REMINDER_CHANNEL_LABELS = {
  sms: 'SMS (provider)',
  modem: 'SMS (GSM modem)',
  whatsapp: 'WhatsApp (business provider)',
};

export const reminderChannelLabel = (id) => REMINDER_CHANNEL_LABELS[id] ?? String(id ?? '');

// "before": the plan ends within the alert window; "after": it ended yesterday.
export function reminderKindText(kind, daysLeft) {
  if (kind === 'after') return 'Day after expiry';
  const days = Number(daysLeft);
  if (!Number.isFinite(days)) return 'Before expiry';
  if (days === 0) return 'Expires today';
  return `${days} day${days === 1 ? '' : 's'} before expiry`;
}

const firstName = (fullName) => String(fullName ?? '').trim().split(/[ \t\r\n]+/)[0] ?? '';

function fieldValue(name, member) {
  if (name === 'firstName') return firstName(member.fullName);
  if (name === 'plan') return member.plan;
  if (name === 'expiryDate') return member.expiryDate;
  if (name === 'daysLeft') return String(member.daysLeft);
  return null;
}

export function renderReminderText(template, member) {
  const source = String(template ?? '');
  let text = '';
  let at = 0;
  while (at < source.length) {
    const open = source.indexOf('{', at);
    if (open < 0) break;
    let close = open + 1;
    while (close < source.length && source[close] !== '{' && source[close] !== '}') close += 1;
    if (close >= source.length) break;
    text += source.slice(at, open);
    // "{{plan}" keeps its first brace and fills the field after it.
    if (source[close] === '{') {
      text += '{';
      at = open + 1;
      continue;
    }
    const value = fieldValue(source.slice(open + 1, close), member);
    text += value ?? source.slice(open, close + 1);
    at = close + 1;
  }
  return text + source.slice(at);
}
