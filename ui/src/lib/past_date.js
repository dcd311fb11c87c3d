// Dates a desk may enter after the fact: a membership that started last week, a PT session already held.
// The server takes them as given, so the forms point them out before sending.
import { isoDate, todayIso } from './format.js';

const ISO_DAY = /^\d{4}-\d{2}-\d{2}$/;

export function isPastDate(text) {
  const day = String(text ?? '').trim();
  return ISO_DAY.test(day) && day < todayIso();
}

export function addDays(day, days) {
  const [year, month, date] = day.split('-').map(Number);
  return isoDate(new Date(year, month - 1, date + days));
}
