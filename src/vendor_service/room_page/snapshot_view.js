// The room as the desk last described it: header, snapshot age, figures, the queue still waiting, today's
// check-ins and the member list.
import { $, badge, el, emptyRow } from "./dom.js";
import { formatMoney } from "./money_text.js";
import { view } from "./room_state.js";
import { currencyOf, deskToday, listOf, memberByNumber, membersOf, snapshotOf, textOf } from "./snapshot_data.js";
import { ageText, daysLeftText, localClock, parseServiceTime } from "./time_text.js";

const MEMBERS_SHOWN = 25;
// The desk syncs every minute while sync is on; a snapshot this old means it has stopped.
const STALE_AFTER_MS = 10 * 60_000;

export function renderHeader(state) {
  const settings = state?.settings || {};
  $("club-name").textContent = textOf(settings.club_name).trim() || "Club room";
  $("club-branch").textContent = textOf(settings.branch_name);
  document.title = settings.club_name ? `${textOf(settings.club_name)} · room` : "Club room";
}

export function renderAge() {
  const line = $("snapshot-age");
  const room = view.room;
  if (!room) return;
  if (!snapshotOf(room)) {
    line.textContent = "The desk has not sent a snapshot yet. Turn on team sync at the front desk.";
    line.classList.add("stale");
    return;
  }
  const at = parseServiceTime(room.state_at);
  if (!at) {
    line.textContent = room.state_at ? `Snapshot from ${textOf(room.state_at)}` : "Snapshot time unknown";
    line.classList.remove("stale");
    return;
  }
  const now = new Date();
  line.textContent = `Desk snapshot ${ageText(at, now)}`;
  line.classList.toggle("stale", now - at >= STALE_AFTER_MS);
}

export function renderFigures(state) {
  const figures = $("figures");
  figures.replaceChildren();
  const kpis = state?.kpis;
  if (!kpis) {
    figures.append(el("div", "muted", "No figures yet."));
    return;
  }
  const rows = [
    ["Check-ins today", kpis.checkins_today],
    ["Active members", kpis.active_members],
    ["Expiring soon", kpis.expiring_soon],
    ["Expired", kpis.expired_count],
    ["Frozen", kpis.frozen_count],
    ["All members", kpis.total_members],
    ["Revenue, 30 days", formatMoney(kpis.monthly_revenue, currencyOf(state))],
  ];
  for (const [label, value] of rows) {
    const cell = el("div");
    cell.append(el("dt", "", label), el("dd", "", textOf(value ?? 0)));
    figures.append(cell);
  }
}

// What a queued request will do at the desk, in the words of the forms that queued it.
function describeAction(action, state) {
  let body = action?.body;
  if (typeof body === "string") {
    try {
      body = JSON.parse(body);
    } catch {
      body = {};
    }
  }
  body = body && typeof body === "object" ? body : {};
  const path = textOf(action?.path);
  if (path === "/api/checkin" && (body.walk_in === true || textOf(body.method).toLowerCase() === "walk-in")) {
    const guest = textOf(body.guest_name).trim() || "Walk-In Day Pass Guest";
    return `Walk-in day pass: ${guest} (${textOf(body.payment_method) || "Cash"})`;
  }
  if (path === "/api/checkin") {
    const code = textOf(body.query || body.member_no || body.nfc_qr_code).trim();
    const member = body.member_id
      ? listOf(state?.members).find((one) => one?.id === body.member_id)
      : memberByNumber(state, code);
    return member ? `Check-in: ${textOf(member.full_name)} (${code})` : `Check-in: ${code}`;
  }
  if (path === "/api/renew") {
    const member = listOf(state?.members).find((one) => one?.id === body.member_id);
    const plan = listOf(state?.plans).find((one) => one?.id === body.plan_id);
    const who = member ? `${textOf(member.full_name)} (${textOf(member.member_no)})` : `member #${textOf(body.member_id)}`;
    const what = plan ? textOf(plan.name) : "current plan";
    return `Renewal: ${who}, ${what} (${textOf(body.payment_method) || "M-Pesa"})`;
  }
  return `${textOf(action?.method) || "POST"} ${path}`;
}

export function renderPending(room, state) {
  const list = $("pending-list");
  list.replaceChildren();
  const pending = listOf(room?.pending);
  if (!pending.length) {
    emptyRow(list, "Nothing waiting.");
    return;
  }
  for (const action of pending) {
    const row = el("li");
    const main = el("div", "row-main");
    main.append(el("div", "", describeAction(action, state)));
    const queued = parseServiceTime(action?.queued_at);
    if (queued) main.append(el("div", "muted", `queued ${localClock(queued)}`));
    row.append(main, badge("pending", "pending"));
    list.append(row);
  }
}

export function renderCheckins(state) {
  const list = $("checkin-list");
  list.replaceChildren();
  const today = deskToday(state);
  const todays = listOf(state?.checkins).filter((checkin) => textOf(checkin?.checkin_time).startsWith(today));
  if (!todays.length) {
    emptyRow(list, state ? "No check-ins yet today." : "No snapshot yet.");
    return;
  }
  for (const checkin of todays) {
    const row = el("li");
    const main = el("div", "row-main");
    const time = textOf(checkin.checkin_time).slice(11, 16);
    main.append(
      el("div", "", `${time} ${textOf(checkin.member_name)}`),
      el("div", "muted", `${textOf(checkin.member_no)} · ${textOf(checkin.method)}`),
    );
    row.append(main, badge(textOf(checkin.access_result)));
    list.append(row);
  }
}

function memberMatches(member, needle) {
  if (!needle) return true;
  return [member.full_name, member.member_no, member.phone, member.nfc_qr_code].some((field) =>
    textOf(field).toLowerCase().includes(needle),
  );
}

// actions: { checkIn(member), renew(member) }, the queue forms' own prefills.
export function renderMembers(state, actions) {
  const list = $("member-list");
  list.replaceChildren();
  const members = membersOf(state);
  const needle = $("member-search").value.trim().toLowerCase();
  const found = members.filter((member) => memberMatches(member, needle));
  const shown = found.slice(0, MEMBERS_SHOWN);
  $("member-count").textContent =
    found.length > shown.length
      ? `Showing ${shown.length} of ${found.length} members. Type to narrow the list.`
      : `${found.length} member(s)`;
  if (!shown.length) {
    emptyRow(list, members.length ? "No member matches." : "No members in the snapshot.");
    return;
  }
  for (const member of shown) {
    const row = el("li");
    const main = el("div", "row-main");
    main.append(
      el("div", "", textOf(member.full_name)),
      el("div", "muted", [member.member_no, member.phone].map(textOf).filter(Boolean).join(" · ")),
      el("div", "muted", `${textOf(member.plan_name)} · expiry ${textOf(member.expiry_date)} (${daysLeftText(member.days_left)})`),
    );
    const buttons = el("div", "row-actions");
    const name = textOf(member.full_name);
    const checkIn = el("button", "btn", "Check in");
    checkIn.type = "button";
    checkIn.setAttribute("aria-label", `Check in ${name}`);
    checkIn.addEventListener("click", () => actions.checkIn(member));
    const renew = el("button", "btn", "Renew");
    renew.type = "button";
    renew.setAttribute("aria-label", `Renew ${name}`);
    renew.addEventListener("click", () => actions.renew(member));
    buttons.append(checkIn, renew);
    row.append(main, badge(textOf(member.status)), buttons);
    list.append(row);
  }
}
