// The member's history in three tabs: visits, payments (each receipt opens) and PT sessions, newest first,
// each with the count of all there are.
import { StatusBadge } from '../../../components/badge.jsx';
import { EmptyRow } from '../../../components/empty_row.jsx';
import { useClub } from '../../../lib/club_context.js';
import { formatMoney, shortTime } from '../../../lib/format.js';
import { useState } from 'preact/hooks';

function VisitsTable({ rows }) {
  return (
    <table class="data stack" aria-label="Visits">
      <thead>
        <tr>
          <th>Time</th>
          <th>Method</th>
          <th>Result</th>
          <th class="hide-sm">Notes</th>
        </tr>
      </thead>
      <tbody>
        {rows.length === 0 ? <EmptyRow columns={4}>No visits yet.</EmptyRow> : null}
        {rows.map((row) => (
          <tr key={row.id}>
            <td class="nowrap">{shortTime(row.checkin_time)}</td>
            <td>{row.method}</td>
            <td>
              <StatusBadge value={row.access_result} />
            </td>
            <td class="hide-sm">{row.notes}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function PaymentsTable({ rows, onReceipt }) {
  const { currency } = useClub();
  return (
    <table class="data stack" aria-label="Payments">
      <thead>
        <tr>
          <th>Receipt #</th>
          <th>Date</th>
          <th>Item</th>
          <th class="hide-sm">Method</th>
          <th class="num">Amount</th>
        </tr>
      </thead>
      <tbody>
        {rows.length === 0 ? <EmptyRow columns={5}>No payments yet.</EmptyRow> : null}
        {rows.map((row) => (
          <tr key={row.id}>
            <td>
              <button
                type="button"
                class="link-button mono"
                onClick={() => onReceipt(row.receipt_no)}
                aria-label={`Open receipt ${row.receipt_no}`}
              >
                {row.receipt_no}
              </button>
            </td>
            <td class="nowrap">{shortTime(row.created_at)}</td>
            <td>
              {row.item_name}
              <div class="small muted">{row.category}</div>
            </td>
            <td class="hide-sm">
              {row.payment_method}
              {row.reference_no ? <div class="small muted">{row.reference_no}</div> : null}
            </td>
            <td class="num">{formatMoney(row.amount, currency)}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function SessionsTable({ rows }) {
  const { currency } = useClub();
  return (
    <table class="data stack" aria-label="PT sessions">
      <thead>
        <tr>
          <th>Date</th>
          <th>Trainer</th>
          <th class="num">Fee</th>
          <th>Status</th>
        </tr>
      </thead>
      <tbody>
        {rows.length === 0 ? <EmptyRow columns={4}>No PT sessions yet.</EmptyRow> : null}
        {rows.map((row) => (
          <tr key={row.id}>
            <td class="nowrap">{row.session_date}</td>
            <td>
              {row.trainer_name}
              {row.notes ? <div class="small muted">{row.notes}</div> : null}
            </td>
            <td class="num">{formatMoney(row.fee, currency)}</td>
            <td>
              <StatusBadge value={row.status} />
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

const TABS = [
  { id: 'checkins', label: 'Visits', Table: VisitsTable },
  { id: 'payments', label: 'Payments', Table: PaymentsTable },
  { id: 'pt_sessions', label: 'PT sessions', Table: SessionsTable },
];

// Left and Right move between the tabs, as in any tab strip.
function onTabKey(event, current, choose) {
  const step = event.key === 'ArrowRight' ? 1 : event.key === 'ArrowLeft' ? -1 : 0;
  if (!step) return;
  event.preventDefault();
  const index = (TABS.findIndex((tab) => tab.id === current) + step + TABS.length) % TABS.length;
  choose(TABS[index].id);
  event.currentTarget.parentElement.querySelectorAll('[role="tab"]')[index]?.focus();
}

export function ProfileHistory({ history, counts, onReceipt }) {
  const [current, setCurrent] = useState('checkins');
  const tab = TABS.find((candidate) => candidate.id === current);
  const rows = history?.[current] ?? [];
  const total = Number(counts?.[current] ?? rows.length);
  return (
    <section class="profile-section" aria-labelledby="profile-history-title">
      <h3 id="profile-history-title">History</h3>
      <div class="tabs" role="tablist" aria-label="History">
        {TABS.map((candidate) => (
          <button
            type="button"
            role="tab"
            class="tab"
            id={`history-tab-${candidate.id}`}
            aria-selected={candidate.id === current}
            aria-controls="history-panel"
            tabIndex={candidate.id === current ? 0 : -1}
            onClick={() => setCurrent(candidate.id)}
            onKeyDown={(event) => onTabKey(event, current, setCurrent)}
            key={candidate.id}
          >
            {candidate.label} <span class="count">{counts?.[candidate.id] ?? 0}</span>
          </button>
        ))}
      </div>
      <div id="history-panel" role="tabpanel" aria-labelledby={`history-tab-${current}`} class="table-wrap">
        <tab.Table rows={rows} onReceipt={onReceipt} />
      </div>
      {total > rows.length ? (
        <p class="small muted">
          The latest {rows.length} of {total} are shown.
        </p>
      ) : null}
    </section>
  );
}
