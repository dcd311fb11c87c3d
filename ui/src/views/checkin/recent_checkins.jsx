// The desk's latest check-ins, newest first, refusals included.
import { StatusBadge } from '../../components/badge.jsx';
import { EmptyRow } from '../../components/empty_row.jsx';
import { useClub } from '../../lib/club_context.js';
import { shortTime, todayIso } from '../../lib/format.js';
import { CardTitle } from '../../components/headings.jsx';

// Today's visits show the time only; older ones keep their date.
const when = (time) => (String(time).startsWith(todayIso()) ? shortTime(time).slice(11) : shortTime(time));

const SHOWN = 12;

export function RecentCheckins() {
  const { state } = useClub();
  const rows = state.checkins.slice(0, SHOWN);
  return (
    <section class="card" aria-labelledby="recent-title">
      <div class="card-head">
        <CardTitle icon="fa-clock-rotate-left" id="recent-title">
          Latest check-ins
        </CardTitle>
        <span class="muted small">Today: {state.kpis.checkins_today}</span>
      </div>
      <div class="table-wrap">
        <table class="data stack" aria-label="Latest check-ins">
          <thead>
            <tr>
              <th>Time</th>
              <th>Member / guest</th>
              <th class="hide-sm">Method</th>
              <th>Result</th>
            </tr>
          </thead>
          <tbody>
            {rows.length === 0 ? <EmptyRow columns={4}>No check-ins yet.</EmptyRow> : null}
            {rows.map((row) => (
              <tr key={row.id}>
                <td class="nowrap">{when(row.checkin_time)}</td>
                <td>
                  <strong>{row.member_name}</strong>
                  <div class="small muted">{row.member_no}</div>
                </td>
                <td class="hide-sm">{row.method}</td>
                <td>
                  <StatusBadge value={row.access_result} />
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}
