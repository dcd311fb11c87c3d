// The desk's latest check-ins, newest first, refusals included, with today's count (and takings, for
// accounts that see the money).
import { StatusBadge } from '../../components/badge.jsx';
import { EmptyRow } from '../../components/empty_row.jsx';
import { useClub } from '../../lib/club_context.js';
import { formatMoney, shortTime, todayIso } from '../../lib/format.js';
import { usePermission } from '../../lib/staff_context.js';
import { CardTitle } from '../../components/headings.jsx';

// Today's visits show the time only; older ones keep their date.
const when = (time) => (String(time).startsWith(todayIso()) ? shortTime(time).slice(11) : shortTime(time));

function Today({ figures }) {
  const { currency } = useClub();
  const seesMoney = usePermission('canViewFinancials');
  if (!figures) return null;
  return (
    <span class="muted small">
      Today: {figures.checkins_today}
      {seesMoney ? ` · ${formatMoney(figures.revenue_today, currency)} taken` : ''}
    </span>
  );
}

export function RecentCheckins({ figures, error }) {
  const rows = figures?.checkins ?? [];
  return (
    <section class="card" aria-labelledby="recent-title">
      <div class="card-head">
        <CardTitle icon="fa-clock-rotate-left" id="recent-title">
          Latest check-ins
        </CardTitle>
        <Today figures={figures} />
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
            {rows.length === 0 ? (
              <EmptyRow columns={4}>{figures ? 'No check-ins yet.' : error || 'Loading…'}</EmptyRow>
            ) : null}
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
