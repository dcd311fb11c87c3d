// What the desk should act on: supplements running out, memberships about to lapse or lapsed.
import { fetchMembers } from '../../api/club.js';
import { StatusBadge } from '../../components/badge.jsx';
import { useClub } from '../../lib/club_context.js';
import { useLatestReply } from '../../lib/use_latest_reply.js';
import { daysLeftText } from '../../lib/format.js';
import { LOW_STOCK_LEVEL, STOCKED_CATEGORY } from '../../lib/vocabulary.js';
import { CardTitle } from '../../components/headings.jsx';

const SHOWN = 8;

// The members to call first, longest lapsed first; the server counts the rest.
const LAPSING = { statuses: ['Expiring', 'Expired'], sort: 'expiry', limit: SHOWN };

export function AlertsCard() {
  const { state, revision } = useClub();
  const lowStock = state.plans.filter(
    (plan) => plan.category === STOCKED_CATEGORY && plan.active && plan.stock_qty <= LOW_STOCK_LEVEL,
  );
  const { reply, error } = useLatestReply(() => fetchMembers(LAPSING), revision);
  const lapsing = reply?.members ?? [];
  const more = Math.max(0, (reply?.total ?? 0) - lapsing.length);

  return (
    <div class="grid cols-2">
      <section class="card" aria-labelledby="low-stock-title">
        <div class="card-head">
          <CardTitle icon="fa-box-open" id="low-stock-title">
            Low stock
          </CardTitle>
          <a class="btn btn-sm btn-secondary" href="#/catalogue">
            Restock
          </a>
        </div>
        {lowStock.length === 0 ? (
          <p class="empty">Every supplement has more than {LOW_STOCK_LEVEL} units in stock.</p>
        ) : (
          <ul class="alert-list">
            {lowStock.map((plan) => (
              <li key={plan.id}>
                <span>{plan.name}</span>
                <span class={`badge ${plan.stock_qty === 0 ? 'badge-bad' : 'badge-warn'}`}>
                  {plan.stock_qty === 0 ? 'Out of stock' : `${plan.stock_qty} left`}
                </span>
              </li>
            ))}
          </ul>
        )}
      </section>
      <section class="card" aria-labelledby="lapsing-title">
        <div class="card-head">
          <CardTitle icon="fa-hourglass-half" id="lapsing-title">
            Expiring and expired
          </CardTitle>
          <a class="btn btn-sm btn-secondary" href="#/members">
            Members
          </a>
        </div>
        {!reply ? (
          <p class="empty">{error || 'Loading…'}</p>
        ) : lapsing.length === 0 ? (
          <p class="empty">No membership is expiring or expired.</p>
        ) : (
          <ul class="alert-list">
            {lapsing.map((member) => (
              <li key={member.id}>
                <span>
                  <strong>{member.full_name}</strong> <span class="muted small">{member.member_no}</span>
                  <br />
                  <span class="small muted">
                    {member.plan_name} · {daysLeftText(member.days_left)}
                  </span>
                </span>
                <StatusBadge value={member.status} />
              </li>
            ))}
            {more > 0 ? <li class="muted small">and {more} more on the Members screen</li> : null}
          </ul>
        )}
      </section>
    </div>
  );
}
