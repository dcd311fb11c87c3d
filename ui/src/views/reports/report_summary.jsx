// The report's totals as figures, worded per report kind and in the club currency.
import { useClub } from '../../lib/club_context.js';
import { formatMoney } from '../../lib/format.js';

const FIGURES = {
  expiring: [
    ['expiring_soon', 'Expiring soon'],
    ['expired', 'Expired'],
    ['frozen', 'Frozen'],
    ['total_flagged', 'Flagged in all'],
  ],
  attendance: [
    ['total_checkins', 'Visits'],
    ['granted', 'Granted'],
    ['day_passes', 'Day passes'],
    ['expired_alerts', 'Refused'],
  ],
  trainers: [
    ['total_sessions', 'PT sessions'],
    ['gross_pt_fees', 'Gross PT fees', true],
    ['trainer_payouts', 'Trainer payouts', true],
    ['club_net_share', 'Club share', true],
  ],
  revenue: [
    ['receipt_count', 'Receipts'],
    ['total_revenue', 'Collected', true],
  ],
};

export function ReportSummary({ preview }) {
  const { currency } = useClub();
  const figures = FIGURES[preview.type] || [];
  return (
    <section class="kpis" aria-label="Report totals">
      {figures.map(([key, label, money]) => (
        <div class="kpi" key={key}>
          <span class="kpi-label">{label}</span>
          <span class="kpi-value">
            {money ? formatMoney(preview.summary[key], preview.summary.currency || currency) : preview.summary[key]}
          </span>
        </div>
      ))}
      <div class="kpi">
        <span class="kpi-label">Window</span>
        <span class="kpi-value" style="font-size:1rem">
          {preview.from} to {preview.to}
        </span>
      </div>
    </section>
  );
}
