// The server's SMS log, newest first: every MSpace and GSM-modem send with its outcome. Sends through the
// other providers answer on the spot and are not logged there.
import { EmptyRow } from '../../components/empty_row.jsx';
import { shortTime } from '../../lib/format.js';

function statusKind(status) {
  const word = String(status ?? '');
  if (/^(Failed|Rejected)/i.test(word)) return 'bad';
  if (/^(Sent|Dispatched)/i.test(word)) return 'ok';
  return 'warn';
}

export function SmsLog({ entries, loading }) {
  const list = Array.isArray(entries) ? entries : [];
  return (
    <div class="table-wrap">
      <table class="data stack sms-log" aria-label="SMS log">
        <thead>
          <tr>
            <th>Time</th>
            <th>Channel</th>
            <th class="num">Recipients</th>
            <th>Status</th>
            <th>Summary</th>
          </tr>
        </thead>
        <tbody>
          {list.length === 0 ? (
            <EmptyRow columns={5}>{loading ? 'Loading the SMS log…' : 'No SMS sent yet.'}</EmptyRow>
          ) : null}
          {list.map((entry, index) => (
            <tr key={`${entry.createdAt}-${index}`}>
              <td class="nowrap">{shortTime(entry.createdAt)}</td>
              <td>{entry.channel}</td>
              <td class="num" data-label="Recipients">
                {entry.recipients}
              </td>
              <td>
                <span class={`badge badge-${statusKind(entry.status)}`}>{entry.status}</span>
              </td>
              <td class="sms-log-summary">{entry.summary}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
