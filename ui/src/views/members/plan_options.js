// The plans a membership can be sold on: active memberships, cheapest-first as the catalogue lists them.
import { formatMoney } from '../../lib/format.js';

export function membershipPlans(plans) {
  return plans.filter((plan) => plan.category === 'Membership' && plan.active);
}

export function planLabel(plan, currency) {
  return `${plan.name} · ${plan.duration_days} days · ${formatMoney(plan.price, currency)}`;
}
