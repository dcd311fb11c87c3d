// Reading the desk's state document. Nothing here trusts its shape: any part may be missing or odd.
import { formatMoney } from "./money_text.js";
import { localDate } from "./time_text.js";

export const listOf = (value) => (Array.isArray(value) ? value : []);
export const textOf = (value) => (value === null || value === undefined ? "" : String(value));

// The desk sends its state document as an object, or as raw text when it could not parse its own answer.
export function snapshotOf(room) {
  let state = room?.state;
  if (typeof state === "string") {
    try {
      state = JSON.parse(state);
    } catch {
      state = null;
    }
  }
  return state && typeof state === "object" && !Array.isArray(state) ? state : null;
}

// The desk's own today: the last day of its seven-day flow, else this phone's date.
export function deskToday(state) {
  const days = listOf(state?.daily_flow);
  const last = days[days.length - 1];
  return typeof last?.date === "string" && last.date ? last.date : localDate(new Date());
}

export const currencyOf = (state) => state?.settings?.currency;
export const membersOf = (state) => listOf(state?.members).filter((member) => member && typeof member === "object");
export const membershipPlans = (state) =>
  listOf(state?.plans).filter((plan) => plan?.category === "Membership" && plan.active);
export const planLabel = (plan, currency) =>
  `${textOf(plan.name)} · ${textOf(plan.duration_days)} days · ${formatMoney(plan.price, currency)}`;

// The desk's exact lookup: a member number or card code in any letter case, else a phone number as stored.
// Its looser pass (any fragment of a name) is left out: nobody at the desk sees which member it picked.
export function memberByNumber(state, typed) {
  const code = textOf(typed).trim();
  if (!code) return null;
  const wanted = code.toUpperCase();
  const members = membersOf(state);
  return (
    members.find(
      (member) =>
        textOf(member.member_no).toUpperCase() === wanted || textOf(member.nfc_qr_code).toUpperCase() === wanted,
    ) ||
    members.find((member) => textOf(member.phone) === code) ||
    null
  );
}

// What the desk will answer, by its own rule: frozen or expired memberships are refused (and logged).
export function refusalWarning(member) {
  if (member.status === "Frozen") return "The desk will refuse this check-in: the membership is frozen.";
  if (member.status === "Expired" || Number(member.days_left) < 0) {
    return "The desk will refuse this check-in: the membership has expired. Queue a renewal first.";
  }
  return "";
}

// The desk may push twice within one second (before and after replaying the queue), so the snapshot's time
// alone cannot tell two snapshots apart; its content can.
export function fingerprint(state) {
  if (!state) return "none";
  const text = JSON.stringify(state);
  let hash = 0x811c9dc5;
  for (let i = 0; i < text.length; i++) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 0x01000193);
  }
  return `${text.length}:${hash >>> 0}`;
}
