// The day's figures as the server adds them up: takings before and after corrections, the split by payment
// method and by the staff who took them, every void and refund with its reason, and the day's visits and
// new members. The same block is what the A4 print shows.
import { EmptyRow } from '../../components/empty_row.jsx';
import { CardTitle } from '../../components/headings.jsx';
import { Kpi } from '../../components/kpi.jsx';
import { formatMoney, isoDate, plural, shortTime } from '../../lib/format.js';

const localNow = () => {
  const now = new Date();
  return `${isoDate(now)} ${now.toTimeString().slice(0, 5)}`;
};

function SplitTable({ title, icon, id, column, rows, money, empty }) {
  return (
    <section class="card dayend-block" aria-labelledby={id}>
      <div class="card-head">
        <CardTitle icon={icon} id={id}>
          {title}
        </CardTitle>
      </div>
      <table class="data" aria-label={title}>
        <thead>
          <tr>
            <th>{column}</th>
            <th class="num">Payments</th>
            <th class="num">Amount</th>
          </tr>
        </thead>
        <tbody>
          {rows.length === 0 ? <EmptyRow columns={3}>{empty}</EmptyRow> : null}
          {rows.map((row) => (
            <tr key={row.name}>
              <td>{row.name}</td>
              <td class="num">{row.count}</td>
              <td class="num">{money(row.amount)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}

function CorrectionsTable({ list, money }) {
  return (
    <section class="card dayend-block dayend-wide" aria-labelledby="dayend-corrections-title">
      <div class="card-head">
        <CardTitle icon="fa-rotate-left" id="dayend-corrections-title">
          Voids and refunds
        </CardTitle>
      </div>
      <div class="table-wrap">
        <table class="data stack" aria-label="Voids and refunds">
          <thead>
            <tr>
              <th>Time</th>
              <th>Correction</th>
              <th>Of receipt</th>
              <th class="num">Amount</th>
              <th>Reason</th>
              <th>Staff</th>
            </tr>
          </thead>
          <tbody>
            {list.length === 0 ? <EmptyRow columns={6}>No voids or refunds on this day.</EmptyRow> : null}
            {list.map((entry) => (
              <tr key={entry.receipt_no}>
                <td class="nowrap">{shortTime(entry.created_at).slice(11) || entry.created_at}</td>
                <td>
                  <span class={`badge badge-${entry.kind === 'void' ? 'bad' : 'warn'}`}>
                    {entry.kind === 'void' ? 'Void' : 'Refund'}
                  </span>{' '}
                  <code>{entry.receipt_no}</code>
                </td>
                <td data-label="of">
                  <code>{entry.original_receipt_no}</code>
                </td>
                <td class="num">{money(entry.amount)}</td>
                <td>{entry.reason}</td>
                <td>{entry.staff}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}

export function DayEndReport({ cashUp, club }) {
  const money = (value) => formatMoney(value, cashUp.currency);
  const corrections = cashUp.corrections_list ?? [];
  return (
    <article class="dayend-report" aria-label={`Day-end report ${cashUp.date}`}>
      <header class="dayend-letterhead">
        <div>
          <h2>{club?.club_name || 'Zevaro Fit'}</h2>
          <div class="muted">{[club?.branch_name, club?.address_line].filter(Boolean).join(' · ')}</div>
        </div>
        <div class="dayend-title">
          <strong>Day-end report</strong>
          <span>{cashUp.date}</span>
        </div>
      </header>
      <section class="kpis dayend-figures" aria-label="Day figures">
        <Kpi icon="fa-coins" label="Gross takings" value={money(cashUp.gross)} />
        <Kpi
          icon="fa-rotate-left"
          label="Corrections"
          value={money(cashUp.corrections)}
          tone={Number(cashUp.corrections) ? 'bad' : ''}
        />
        <Kpi icon="fa-sack-dollar" label="Net takings" value={money(cashUp.net)} />
        <Kpi icon="fa-door-open" label="Check-ins" value={cashUp.checkins} />
        <Kpi icon="fa-user-plus" label="New members" value={cashUp.new_members} />
      </section>
      <div class="grid cols-2 dayend-splits">
        <SplitTable
          title="By payment method"
          icon="fa-wallet"
          id="dayend-method-title"
          column="Method"
          rows={(cashUp.by_method ?? []).map((row) => ({ ...row, name: row.method }))}
          money={money}
          empty="No payments on this day."
        />
        <SplitTable
          title="By staff"
          icon="fa-user-tie"
          id="dayend-staff-title"
          column="Staff"
          rows={(cashUp.by_staff ?? []).map((row) => ({ ...row, name: row.staff }))}
          money={money}
          empty="No payments taken by staff on this day."
        />
      </div>
      <CorrectionsTable list={corrections} money={money} />
      <p class="small muted dayend-footnote">
        {plural(corrections.length, 'correction')} · printed {localNow()}
      </p>
    </article>
  );
}
