// A card passed back and scanned again: the member's earlier admission today, when it lies within a few
// minutes of this check-in. Both times come from the server's clock, so the desk PC's clock plays no part.
const REPEAT_WINDOW_MS = 5 * 60 * 1000;

// "2025-06-10 14:05:09" as a local time; null when unreadable.
function parseTime(text) {
  const parts = /^(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2}):(\d{2})/.exec(String(text ?? ''));
  if (!parts) return null;
  const [year, month, day, hour, minute, second] = parts.slice(1).map(Number);
  return new Date(year, month - 1, day, hour, minute, second).getTime();
}

export function earlierAdmission(todaysCheckins, checkin) {
  const now = parseTime(checkin?.checkin_time);
  if (now === null || !Array.isArray(todaysCheckins)) return null;
  const earlier = todaysCheckins.find((visit) => {
    const at = parseTime(visit.checkin_time);
    return (
      visit.id !== checkin.id &&
      visit.id < checkin.id &&
      visit.access_result === 'Granted' &&
      at !== null &&
      now - at >= 0 &&
      now - at <= REPEAT_WINDOW_MS
    );
  });
  if (!earlier) return null;
  const minutes = Math.floor((now - parseTime(earlier.checkin_time)) / 60000);
  return { time: String(earlier.checkin_time).slice(11, 16), minutes };
}
