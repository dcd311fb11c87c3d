// Display formats shared by every screen: money as the receipts print it, local dates, day counts.

const moneyDigits = new Intl.NumberFormat('en-US', { minimumFractionDigits: 2, maximumFractionDigits: 2 });

// Same text as the receipts: "KES 1,250.00", a minus sign before the currency, and tiny negatives as 0.00.
export function formatMoney(amount, currency) {
  const code = String(currency ?? '').trim() || 'KES';
  const value = Number(amount) || 0;
  const sign = value < -0.004 ? '-' : '';
  return `${sign}${code} ${moneyDigits.format(Math.abs(value))}`;
}

const pad = (n) => String(n).padStart(2, '0');

export function isoDate(date) {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

export function todayIso() {
  return isoDate(new Date());
}

export function daysFromToday(days) {
  const date = new Date();
  date.setDate(date.getDate() + days);
  return isoDate(date);
}

// "2025-06-10 14:05:09" -> "2025-06-10 14:05"
export function shortTime(timestamp) {
  return String(timestamp ?? '').slice(0, 16);
}

export function daysLeftText(days) {
  const n = Number(days) || 0;
  if (n < 0) return `expired ${-n} day${n === -1 ? '' : 's'} ago`;
  if (n === 0) return 'expires today';
  return `${n} day${n === 1 ? '' : 's'} left`;
}

export function plural(count, word) {
  return `${count} ${word}${count === 1 ? '' : 's'}`;
}

// 2048 -> "2.0 KB": a file's size as people read it.
export function fileSize(bytes) {
  const n = Math.max(0, Number(bytes) || 0);
  if (n < 1024) return `${n} B`;
  const units = ['KB', 'MB', 'GB'];
  let value = n / 1024;
  let unit = 0;
  while (value >= 1024 && unit < units.length - 1) {
    value /= 1024;
    unit += 1;
  }
  return `${value.toFixed(1)} ${units[unit]}`;
}
