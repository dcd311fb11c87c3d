// The till's cart as plain data: lines of { plan_id, qty } checked against the catalogue. Every change goes
// through here, so no path (a tile, the find box, the + button, a typed quantity) sells more than the stock
// or a membership without its member.
import { STOCKED_CATEGORY } from '../../lib/vocabulary.js';

export const MEMBERSHIP_CATEGORY = 'Membership';
// The server's own words for a membership line without a member: the desk hears them before charging.
export const NEEDS_MEMBER = 'Choose the member this membership is for.';
const MOST_LINES = 50;
const MOST_PER_LINE = 999;

const isStocked = (plan) => plan.category === STOCKED_CATEGORY;
export const isMembership = (plan) => plan.category === MEMBERSHIP_CATEGORY;

// How many of the item one sale may hold: the stock on hand, one membership renewal, else the route's cap.
export function mostOf(plan) {
  if (isStocked(plan)) return Math.max(0, Number(plan.stock_qty) || 0);
  if (isMembership(plan)) return 1;
  return MOST_PER_LINE;
}

export const qtyOf = (lines, planId) => lines.find((line) => line.plan_id === planId)?.qty ?? 0;

function limitRefusal(plan) {
  if (isMembership(plan)) return `A sale renews a membership once: ${plan.name} is already in it.`;
  if (mostOf(plan) === 0) return `${plan.name} is out of stock.`;
  return `Only ${mostOf(plan)} of ${plan.name} in stock, and all of them are in this sale.`;
}

// Adds one of the plan. Answers the new lines, or a refusal that says why nothing was added.
export function addOne(lines, plan, { hasMember }) {
  if (isMembership(plan)) {
    if (!hasMember) return { lines, refusal: NEEDS_MEMBER };
    const other = lines.find((line) => line.plan_id !== plan.id && line.membership);
    if (other) return { lines, refusal: `A sale renews one membership: remove ${other.name} first.` };
  }
  const held = qtyOf(lines, plan.id);
  if (held >= mostOf(plan)) return { lines, refusal: limitRefusal(plan) };
  if (held === 0) {
    if (lines.length >= MOST_LINES) return { lines, refusal: `A sale holds at most ${MOST_LINES} different items.` };
    return { lines: [...lines, { plan_id: plan.id, name: plan.name, membership: isMembership(plan), qty: 1 }] };
  }
  return setQty(lines, plan, held + 1);
}

// Sets a line's quantity within what the sale may hold; a quantity below one removes the line. The refusal
// says when the wanted quantity was cut down.
export function setQty(lines, plan, wanted) {
  const most = mostOf(plan);
  const qty = Math.min(Math.floor(Number(wanted) || 0), most);
  if (qty < 1) return { lines: lines.filter((line) => line.plan_id !== plan.id) };
  return {
    lines: lines.map((line) => (line.plan_id === plan.id ? { ...line, qty } : line)),
    refusal: wanted > most ? limitRefusal(plan) : '',
  };
}

export const removeLine = (lines, planId) => lines.filter((line) => line.plan_id !== planId);

// The lines with their catalogue item, line total and what is wrong with them now: the stock may have
// dropped since the line was added (another desk sold some), the item may have gone from the catalogue, or
// the member may have been taken off the sale.
export function priceLines(lines, plans, { hasMember }) {
  return lines.map((line) => {
    const plan = plans.find((candidate) => candidate.id === line.plan_id && candidate.active);
    if (!plan) return { ...line, plan: null, amount: 0, problem: `${line.name} is no longer for sale: remove it.` };
    const amount = Math.round(plan.price * line.qty * 100) / 100;
    let problem = '';
    if (line.qty > mostOf(plan)) problem = `Only ${mostOf(plan)} of ${plan.name} in stock now.`;
    else if (isMembership(plan) && !hasMember) problem = NEEDS_MEMBER;
    return { ...line, plan, amount, problem };
  });
}

export const saleTotal = (priced) => Math.round(priced.reduce((sum, line) => sum + line.amount, 0) * 100) / 100;
export const itemCount = (lines) => lines.reduce((sum, line) => sum + line.qty, 0);
