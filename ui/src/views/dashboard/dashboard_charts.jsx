// The dashboard's two charts: the last seven days' revenue and check-ins, and revenue by category.
import { useMemo } from 'preact/hooks';
import { ChartCanvas } from '../../components/chart_canvas.jsx';
import { formatMoney } from '../../lib/format.js';

const CATEGORY_COLOURS = ['#16a34a', '#2563eb', '#d97706', '#db2777', '#7c3aed', '#0891b2', '#64748b'];

function brandColour() {
  return getComputedStyle(document.documentElement).getPropertyValue('--brand').trim() || '#16a34a';
}

// Revenue as bars on the left axis, check-ins as a line on the right axis, one point per day. Without
// revenue (an account that may not see money) the check-ins keep the chart and its one axis to themselves.
export function FlowChart({ days, currency, withRevenue = true }) {
  const config = useMemo(
    () => ({
      type: 'bar',
      data: {
        labels: days.map((day) => day.label),
        datasets: [
          ...(withRevenue
            ? [
                {
                  type: 'bar',
                  label: `Revenue (${currency})`,
                  data: days.map((day) => day.revenue),
                  backgroundColor: brandColour(),
                  yAxisID: 'revenue',
                  borderRadius: 6,
                },
              ]
            : []),
          {
            type: 'line',
            label: 'Check-ins',
            data: days.map((day) => day.checkins),
            borderColor: '#2563eb',
            backgroundColor: '#2563eb',
            yAxisID: 'visits',
            cubicInterpolationMode: 'monotone',
          },
        ],
      },
      options: {
        maintainAspectRatio: false,
        animation: false,
        interaction: { mode: 'index', intersect: false },
        plugins: {
          tooltip: {
            callbacks: {
              label: (item) =>
                item.dataset.yAxisID === 'revenue' ? formatMoney(item.raw, currency) : `${item.raw} check-ins`,
            },
          },
        },
        scales: withRevenue
          ? {
              revenue: { position: 'left', beginAtZero: true },
              visits: { position: 'right', beginAtZero: true, grid: { drawOnChartArea: false }, ticks: { precision: 0 } },
            }
          : { visits: { position: 'left', beginAtZero: true, ticks: { precision: 0 } } },
      },
    }),
    [days, currency, withRevenue],
  );
  const total = days.reduce((sum, day) => sum + (Number(day.checkins) || 0), 0);
  const shown = withRevenue ? 'Revenue and check-ins' : 'Check-ins';
  return (
    <ChartCanvas config={config} label={`${shown} per day for the last seven days; ${total} check-ins in all`} />
  );
}

export function CategoryChart({ categories, currency }) {
  const config = useMemo(
    () => ({
      type: 'doughnut',
      data: {
        labels: categories.map((row) => row.category),
        datasets: [{ data: categories.map((row) => row.total), backgroundColor: CATEGORY_COLOURS }],
      },
      options: {
        maintainAspectRatio: false,
        animation: false,
        plugins: {
          legend: { position: 'bottom' },
          tooltip: { callbacks: { label: (item) => `${item.label}: ${formatMoney(item.raw, currency)}` } },
        },
      },
    }),
    [categories, currency],
  );
  if (categories.length === 0) return <p class="empty">No payments recorded yet.</p>;
  return (
    <>
      <ChartCanvas config={config} label="Revenue by payment category" />
      <table class="data" aria-label="Revenue by category">
        <tbody>
          {categories.map((row) => (
            <tr key={row.category}>
              <td>{row.category}</td>
              <td class="num">{formatMoney(row.total, currency)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </>
  );
}
