// Every renewal reminder tried, newest first: who, for which expiry, before or after it, and how the channel
// took it. A failed one leaves the member due, so the next run tries again.
import { EmptyRow } from '../../components/empty_row.jsx';
import { shortTime } from '../../lib/format.js';
import { reminderChannelLabel } from '../../lib/reminder_text.js';

export function ReminderLog({ entries, loading }) {
  const list = Array.isArray(entries) ? entries : [];
  return (
    <div class="table-wrap">
      <table class="data stack reminder-log" aria-label="Reminder log">
        <thead>
          <tr>
            <th>Time</th>
            <th>Member</th>
            <th>Expiry</th>
            <th>Reminder</th>
            <th>Channel</th>
            <th>Status</th>
            <th>Detail</th>
          </tr>
        </thead>
        <tbody>
          {list.length === 0 ? (
            <EmptyRow columns={7}>{loading ? 'Loading the reminder log…' : 'No reminders sent yet.'}</EmptyRow>
          ) : null}
          {list.map((entry) => (
            <tr key={entry.id}>
              <td class="nowrap">{shortTime(entry.sentAt)}</td>
              <td>
                {entry.memberName || '(member removed)'} <span class="muted small nowrap">{entry.memberNo}</span>
              </td>
              <td class="nowrap" data-label="Expiry">
                {entry.expiryDate}
              </td>
              <td>{entry.kind === 'after' ? 'After expiry' : 'Before expiry'}</td>
              <td>{reminderChannelLabel(entry.channel)}</td>
              <td>
                <span class={`badge badge-${entry.status === 'sent' ? 'ok' : 'bad'}`}>{entry.status}</span>
              </td>
              <td class="reminder-log-detail">{entry.detail}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
