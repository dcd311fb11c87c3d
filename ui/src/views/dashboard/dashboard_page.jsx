// The club at a glance: the figures, the membership health banner, the week's flow, revenue by category,
// and what needs attention (low stock, expiring and expired members). An account without the right to see
// financial figures gets the same dashboard without a single money figure.
import { Icon } from '../../components/icon.jsx';
import { useClub } from '../../lib/club_context.js';
import { formatMoney } from '../../lib/format.js';
import { usePermission } from '../../lib/staff_context.js';
import { AlertsCard } from './alerts_card.jsx';
import { CategoryChart, FlowChart } from './dashboard_charts.jsx';
import { CardTitle, ScreenHead } from '../../components/headings.jsx';
import { Kpi } from '../../components/kpi.jsx';

export function DashboardPage() {
  const { state, currency } = useClub();
  const financials = usePermission('canViewFinancials');
  const { kpis, progress } = state;
  const money = (value) => formatMoney(value, currency);
  const health = Math.max(0, Math.min(100, Number(progress.health_pct) || 0));

  return (
    <div class="grid">
      <ScreenHead icon="fa-gauge-high" title="Dashboard">
        <a class="btn" href="#/checkin">
          <Icon name="fa-id-card" />
          <span>Open check-in desk</span>
        </a>
      </ScreenHead>

      <section class="card progress-banner" aria-label="Membership health">
        <div class="progress-top">
          <span class="progress-label">{progress.status_label}</span>
          <span>
            <strong>{health}%</strong> of members active ({kpis.active_members} of {kpis.total_members})
          </span>
        </div>
        <div
          class="meter"
          role="progressbar"
          aria-valuemin="0"
          aria-valuemax="100"
          aria-valuenow={health}
          aria-label="Active members"
        >
          <span style={{ width: `${health}%` }} />
        </div>
      </section>

      <section class="kpis" aria-label="Club figures">
        <Kpi icon="fa-user-check" label="Active members" value={kpis.active_members} />
        <Kpi icon="fa-users" label="All members" value={kpis.total_members} />
        <Kpi icon="fa-door-open" label="Check-ins today" value={kpis.checkins_today} />
        {financials ? (
          <>
            <Kpi icon="fa-sack-dollar" label="Revenue, last 30 days" value={money(kpis.monthly_revenue)} />
            <Kpi icon="fa-coins" label="Revenue, all time" value={money(kpis.total_revenue)} />
          </>
        ) : null}
        <Kpi
          icon="fa-hourglass-half"
          label="Expiring soon"
          value={kpis.expiring_soon}
          tone={kpis.expiring_soon ? 'warn' : ''}
        />
        <Kpi
          icon="fa-calendar-xmark"
          label="Expired"
          value={kpis.expired_count}
          tone={kpis.expired_count ? 'bad' : ''}
        />
        <Kpi icon="fa-snowflake" label="Frozen" value={kpis.frozen_count} />
        <Kpi icon="fa-dumbbell" label="PT sessions" value={kpis.pt_sessions_count} />
        {financials ? (
          <Kpi icon="fa-hand-holding-dollar" label="Trainer payouts" value={money(kpis.trainer_payouts)} />
        ) : null}
        <Kpi
          icon="fa-box-open"
          label="Low-stock supplements"
          value={kpis.low_stock_supplements}
          tone={kpis.low_stock_supplements ? 'warn' : ''}
        />
      </section>

      <div class={financials ? 'grid cols-main-side' : 'grid'}>
        <section class="card">
          <div class="card-head">
            <CardTitle icon="fa-chart-line">Last seven days</CardTitle>
          </div>
          <FlowChart days={state.daily_flow} currency={currency} withRevenue={financials} />
        </section>
        {financials ? (
          <section class="card">
            <div class="card-head">
              <CardTitle icon="fa-chart-pie">Revenue by category</CardTitle>
            </div>
            <CategoryChart categories={state.category_breakdown} currency={currency} />
          </section>
        ) : null}
      </div>

      <AlertsCard />
    </div>
  );
}
