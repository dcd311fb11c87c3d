// Times as the service writes them and as the phone shows them.

// Service times are UTC "yyyy-mm-dd hh:nn:ss"; an ISO text with its own zone is read as it says.
export function parseServiceTime(text) {
  const value = (text === null || text === undefined ? "" : String(text)).trim();
  if (!value) return null;
  const plain = /^\d{4}-\d{2}-\d{2}[ T]\d{2}:\d{2}(:\d{2}(\.\d+)?)?$/.test(value);
  const time = Date.parse(plain ? `${value.replace(" ", "T")}Z` : value);
  return Number.isNaN(time) ? null : new Date(time);
}

export function ageText(at, now) {
  const minutes = Math.floor((now - at) / 60_000);
  if (minutes < 1) return "updated just now";
  if (minutes < 60) return `updated ${minutes} min ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 48) return `updated ${hours} h ago`;
  return `updated ${Math.floor(hours / 24)} days ago`;
}

const pad = (n) => String(n).padStart(2, "0");
export const localDate = (date) => `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
export const localClock = (date) => `${pad(date.getHours())}:${pad(date.getMinutes())}`;

export function daysLeftText(days) {
  const n = Number(days) || 0;
  if (n < 0) return `expired ${-n} day(s) ago`;
  if (n === 0) return "expires today";
  return `${n} day(s) left`;
}
