// The club's room on a phone: the latest snapshot the front desk pushed, and a queue of desk requests that
// the desk replays against its own API at its next sync. Everything shown comes from the snapshot or the
// service, so it is written with textContent only.

// Resolved against this script, not the page address, so the page also works under a reverse-proxy prefix.
const ROOM_API = new URL("../api/suite/zevaro-gym-fit/cloud-sync/", import.meta.url);

// The desk's own payment words and its default: most takings come by M-Pesa.
const PAYMENT_METHODS = ["M-Pesa", "Cash", "Card", "Bank"];
const DEFAULT_PAYMENT_METHOD = "M-Pesa";
const DEFAULT_WALK_IN_FEE = 500;
const MEMBERS_SHOWN = 25;
// The desk pushes at most once a minute, and a large club's snapshot is big on mobile data.
const REFRESH_EVERY_MS = 60_000;
const AGE_TICK_MS = 15_000;
// The desk syncs every minute while sync is on; a snapshot this old means it has stopped.
const STALE_AFTER_MS = 10 * 60_000;

// The session lives only as long as this tab: the passkey never reaches localStorage.
const SESSION_KEY = "zevaro-room-session";

const $ = (id) => document.getElementById(id);

const view = {
  room: null, // { room_code, state, state_at, pending }
  session: null, // { room_code, passkey }
  loadCount: 0,
  drawnSnapshot: undefined, // fingerprint of the snapshot the lists were last drawn from
  renewalFor: null, // the member whose own plan the renewal form last offered
};

// ---- session -------------------------------------------------------------------------------------------

function readSession() {
  try {
    const saved = JSON.parse(sessionStorage.getItem(SESSION_KEY) || "null");
    if (saved && typeof saved.room_code === "string" && typeof saved.passkey === "string") return saved;
  } catch {
    // A damaged entry is treated as no session.
  }
  return null;
}

function keepSession(session) {
  sessionStorage.setItem(SESSION_KEY, JSON.stringify(session));
}

function forgetSession() {
  sessionStorage.removeItem(SESSION_KEY);
}

// ---- service calls -------------------------------------------------------------------------------------

class ServiceRefusal extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

async function callRoom(endpoint, body) {
  let response;
  try {
    response = await fetch(new URL(endpoint, ROOM_API), {
      method: "POST",
      headers: { "Content-Type": "application/json", Accept: "application/json" },
      body: JSON.stringify(body),
      cache: "no-store",
      credentials: "same-origin",
    });
  } catch {
    throw new ServiceRefusal(0, "Could not reach the room service. Check the connection and try again.");
  }
  let reply = null;
  try {
    reply = await response.json();
  } catch {
    reply = null;
  }
  if (!response.ok || !reply || reply.ok !== true) {
    const said = reply && typeof reply.error === "string" && reply.error.trim() ? reply.error : "";
    throw new ServiceRefusal(response.status, said || `The room service refused the request (${response.status}).`);
  }
  return reply;
}

const fetchRoom = (session) => callRoom("room", { room_code: session.room_code, passkey: session.passkey });

const queueAction = (session, action) =>
  callRoom("queue", { room_code: session.room_code, passkey: session.passkey, action });

// ---- snapshot reading ----------------------------------------------------------------------------------

// The desk sends its state document as an object, or as raw text when it could not parse its own answer.
function snapshotOf(room) {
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

const listOf = (value) => (Array.isArray(value) ? value : []);
const textOf = (value) => (value === null || value === undefined ? "" : String(value));

// Service times are UTC "yyyy-mm-dd hh:nn:ss"; an ISO text with its own zone is read as it says.
function parseServiceTime(text) {
  const value = textOf(text).trim();
  if (!value) return null;
  const plain = /^\d{4}-\d{2}-\d{2}[ T]\d{2}:\d{2}(:\d{2}(\.\d+)?)?$/.test(value);
  const time = Date.parse(plain ? `${value.replace(" ", "T")}Z` : value);
  return Number.isNaN(time) ? null : new Date(time);
}

function ageText(at, now) {
  const minutes = Math.floor((now - at) / 60_000);
  if (minutes < 1) return "updated just now";
  if (minutes < 60) return `updated ${minutes} min ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 48) return `updated ${hours} h ago`;
  return `updated ${Math.floor(hours / 24)} days ago`;
}

const pad = (n) => String(n).padStart(2, "0");
const localDate = (date) => `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
const localClock = (date) => `${pad(date.getHours())}:${pad(date.getMinutes())}`;

// The desk's own today: the last day of its seven-day flow, else this phone's date.
function deskToday(state) {
  const days = listOf(state?.daily_flow);
  const last = days[days.length - 1];
  return typeof last?.date === "string" && last.date ? last.date : localDate(new Date());
}

const moneyDigits = new Intl.NumberFormat("en-US", { minimumFractionDigits: 2, maximumFractionDigits: 2 });

function formatMoney(amount, currency) {
  const code = textOf(currency).trim() || "KES";
  const value = Number(amount) || 0;
  const sign = value < -0.004 ? "-" : "";
  return `${sign}${code} ${moneyDigits.format(Math.abs(value))}`;
}

const currencyOf = (state) => state?.settings?.currency;
const membershipPlans = (state) => listOf(state?.plans).filter((plan) => plan?.category === "Membership" && plan.active);
const planLabel = (plan, currency) =>
  `${textOf(plan.name)} · ${textOf(plan.duration_days)} days · ${formatMoney(plan.price, currency)}`;

// The desk's exact lookup: a member number or card code in any letter case, else a phone number as stored.
// Its looser pass (any fragment of a name) is left out: nobody at the desk sees which member it picked.
function memberByNumber(state, typed) {
  const code = textOf(typed).trim();
  if (!code) return null;
  const wanted = code.toUpperCase();
  const members = listOf(state?.members).filter((member) => member && typeof member === "object");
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
function refusalWarning(member) {
  if (member.status === "Frozen") return "The desk will refuse this check-in: the membership is frozen.";
  if (member.status === "Expired" || Number(member.days_left) < 0) {
    return "The desk will refuse this check-in: the membership has expired. Queue a renewal first.";
  }
  return "";
}

function daysLeftText(days) {
  const n = Number(days) || 0;
  if (n < 0) return `expired ${-n} day(s) ago`;
  if (n === 0) return "expires today";
  return `${n} day(s) left`;
}

// ---- drawing helpers -----------------------------------------------------------------------------------

function el(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

function badge(text, kind) {
  return el("span", `badge badge-${kind || textOf(text).replace(/\s+/g, "-")}`, text);
}

function emptyRow(list, text) {
  list.append(el("li", "muted", text));
}

// ---- rendering -----------------------------------------------------------------------------------------

function renderHeader(state) {
  const settings = state?.settings || {};
  $("club-name").textContent = textOf(settings.club_name).trim() || "Club room";
  $("club-branch").textContent = textOf(settings.branch_name);
  document.title = settings.club_name ? `${textOf(settings.club_name)} · room` : "Club room";
}

function renderAge() {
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

function renderFigures(state) {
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

function renderPending(room, state) {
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

function renderCheckins(state) {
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

function renderMembers(state) {
  const list = $("member-list");
  list.replaceChildren();
  const members = listOf(state?.members).filter((member) => member && typeof member === "object");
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
    const actions = el("div", "row-actions");
    const name = textOf(member.full_name);
    const checkIn = el("button", "btn", "Check in");
    checkIn.type = "button";
    checkIn.setAttribute("aria-label", `Check in ${name}`);
    checkIn.addEventListener("click", () => prefillCheckin(member));
    const renew = el("button", "btn", "Renew");
    renew.type = "button";
    renew.setAttribute("aria-label", `Renew ${name}`);
    renew.addEventListener("click", () => prefillRenewal(member));
    actions.append(checkIn, renew);
    row.append(main, badge(textOf(member.status)), actions);
    list.append(row);
  }
}

function renderWalkInFee(state) {
  const dayPass = listOf(state?.plans).find((plan) => plan?.category === "Day Pass" && plan.active);
  $("walk-in-fee").textContent = dayPass
    ? `${textOf(dayPass.name)}: ${formatMoney(dayPass.price, currencyOf(state))}`
    : `Standard walk-in fee: ${formatMoney(DEFAULT_WALK_IN_FEE, currencyOf(state))}`;
}

function renderCheckinWho() {
  const member = memberByNumber(snapshotOf(view.room), $("checkin-code").value);
  $("checkin-who").textContent = member
    ? `${textOf(member.full_name)} · ${textOf(member.status)} · expiry ${textOf(member.expiry_date)}`
    : "";
  $("checkin-warning").textContent = member ? refusalWarning(member) : "";
}

// The member's own plan first when it is still sold, as the desk's renewal form offers it.
function renderRenewal() {
  const state = snapshotOf(view.room);
  const member = memberByNumber(state, $("renew-member").value);
  $("renew-who").textContent = member
    ? `${textOf(member.full_name)} · ${textOf(member.plan_name)} · expiry ${textOf(member.expiry_date)}`
    : "";
  const select = $("renew-plan");
  const previous = select.value;
  const plans = membershipPlans(state);
  const own = member ? listOf(state?.plans).find((plan) => plan?.id === member.plan_id) : null;
  const choices = own && !plans.includes(own) ? [own, ...plans] : plans;
  select.replaceChildren(
    ...choices.map((plan) => {
      const option = el("option", "", planLabel(plan, currencyOf(state)));
      option.value = String(plan.id);
      return option;
    }),
  );
  // A newly chosen member starts on their own plan; otherwise the plan picked stays picked.
  const memberChanged = (member?.id ?? null) !== view.renewalFor;
  view.renewalFor = member?.id ?? null;
  const wanted = member && memberChanged ? String(member.plan_id) : previous;
  if (choices.some((plan) => String(plan.id) === wanted)) select.value = wanted;
}

// The desk may push twice within one second (before and after replaying the queue), so the snapshot's time
// alone cannot tell two snapshots apart; its content can.
function fingerprint(state) {
  if (!state) return "none";
  const text = JSON.stringify(state);
  let hash = 0x811c9dc5;
  for (let i = 0; i < text.length; i++) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 0x01000193);
  }
  return `${text.length}:${hash >>> 0}`;
}

// The pending list follows every refresh; the snapshot's parts are drawn again only for a new snapshot, so a
// refresh neither moves the keyboard focus out of the member list nor redraws a large club for nothing.
function render() {
  const room = view.room;
  const state = snapshotOf(room);
  renderAge();
  renderPending(room, state);
  const drawn = fingerprint(state);
  if (drawn === view.drawnSnapshot) return;
  view.drawnSnapshot = drawn;
  renderHeader(state);
  renderFigures(state);
  renderCheckins(state);
  renderMembers(state);
  renderWalkInFee(state);
  renderCheckinWho();
  renderRenewal();
}

// ---- screens -------------------------------------------------------------------------------------------

function showSignIn(message) {
  view.room = null;
  view.session = null;
  view.drawnSnapshot = undefined;
  view.renewalFor = null;
  $("room").hidden = true;
  $("session-tools").hidden = true;
  $("sign-in").hidden = false;
  $("club-name").textContent = "Club room";
  $("club-branch").textContent = "";
  document.title = "Club room";
  $("passkey").value = "";
  $("sign-in-error").textContent = message || "";
  $("action-status").textContent = "";
}

function showRoom(session, room) {
  view.session = session;
  view.room = room;
  $("sign-in").hidden = true;
  $("room").hidden = false;
  $("session-tools").hidden = false;
  render();
}

// A refresh that answers after a newer one must not undo it.
async function loadRoom() {
  const session = view.session;
  if (!session) return;
  const turn = ++view.loadCount;
  try {
    const room = await fetchRoom(session);
    if (turn === view.loadCount && view.session === session) showRoom(session, room);
  } catch (refusal) {
    if (turn !== view.loadCount || view.session !== session) return;
    // A passkey changed at the desk ends this session; anything else keeps it for the next try.
    if (refusal.status === 401 || refusal.status === 403) {
      forgetSession();
      showSignIn(refusal.message);
    } else if (!view.room) {
      // Nothing to show yet: the sign-in form is the place to try again from.
      showSignIn(refusal.message);
    } else {
      $("action-status").textContent = refusal.message;
    }
  }
}

async function signIn(event) {
  event.preventDefault();
  const session = {
    room_code: $("room-code").value.trim().toUpperCase(),
    passkey: $("passkey").value.trim(),
  };
  const error = $("sign-in-error");
  if (!session.room_code || !session.passkey) {
    error.textContent = "Enter the room code and the passkey.";
    return;
  }
  const button = event.currentTarget.querySelector("button[type=submit]");
  button.disabled = true;
  error.textContent = "";
  try {
    const room = await fetchRoom(session);
    keepSession(session);
    $("passkey").value = "";
    showRoom(session, room);
  } catch (refusal) {
    error.textContent = refusal.message;
  } finally {
    button.disabled = false;
  }
}

function signOut() {
  forgetSession();
  view.loadCount++;
  $("room-code").value = "";
  showSignIn("");
  $("room-code").focus();
}

// ---- queueing ------------------------------------------------------------------------------------------

async function submitAction(form, errorId, build, done) {
  const error = $(errorId);
  error.textContent = "";
  $("action-status").textContent = "";
  const built = build();
  if (typeof built === "string") {
    error.textContent = built;
    return;
  }
  const button = form.querySelector("button[type=submit]");
  button.disabled = true;
  try {
    await queueAction(view.session, { method: "POST", path: built.path, body: built.body });
    done();
    $("action-status").textContent = `${built.summary} queued. It runs at the desk's next sync.`;
    await loadRoom();
  } catch (refusal) {
    error.textContent = refusal.message;
    if (refusal.status === 401 || refusal.status === 403) {
      forgetSession();
      showSignIn(refusal.message);
    }
  } finally {
    button.disabled = false;
  }
}

function queueCheckin(event) {
  event.preventDefault();
  const input = $("checkin-code");
  submitAction(
    event.currentTarget,
    "checkin-error",
    () => {
      const code = input.value.trim();
      if (!code) return "Enter the member number or card code.";
      const member = memberByNumber(snapshotOf(view.room), code);
      if (!member) return `No member ${code} in the latest snapshot. Check the number.`;
      // The member number is unique, so the desk checks in exactly the member shown here.
      const number = textOf(member.member_no);
      return {
        path: "/api/checkin",
        body: { query: number },
        summary: `Check-in for ${textOf(member.full_name)} (${number})`,
      };
    },
    () => {
      input.value = "";
      renderCheckinWho();
    },
  );
}

function queueWalkIn(event) {
  event.preventDefault();
  const guest = $("walk-in-guest");
  const reference = $("walk-in-reference");
  submitAction(
    event.currentTarget,
    "walk-in-error",
    () => ({
      path: "/api/checkin",
      body: {
        walk_in: true,
        method: "Walk-In",
        guest_name: guest.value.trim(),
        payment_method: $("walk-in-method").value,
        reference_no: reference.value.trim(),
      },
      summary: "Walk-in day pass",
    }),
    () => {
      guest.value = "";
      reference.value = "";
      $("walk-in-method").value = DEFAULT_PAYMENT_METHOD;
    },
  );
}

function queueRenewal(event) {
  event.preventDefault();
  const state = snapshotOf(view.room);
  const typed = $("renew-member");
  const reference = $("renew-reference");
  submitAction(
    event.currentTarget,
    "renew-error",
    () => {
      const number = typed.value.trim();
      if (!number) return "Enter the member number.";
      // An exact member from the snapshot: the desk's own lookup would also take a name fragment, and a
      // renewal charged to the wrong member is worse than a refusal here.
      const member = memberByNumber(state, number);
      if (!member) return `No member ${number} in the latest snapshot. Check the number.`;
      const planId = Number($("renew-plan").value) || 0;
      if (!planId) return "Choose the renewal plan.";
      return {
        path: "/api/renew",
        body: {
          member_id: member.id,
          action: "renew",
          plan_id: planId,
          payment_method: $("renew-method").value,
          reference_no: reference.value.trim(),
        },
        summary: `Renewal for ${textOf(member.full_name)}`,
      };
    },
    () => {
      typed.value = "";
      reference.value = "";
      $("renew-method").value = DEFAULT_PAYMENT_METHOD;
      renderRenewal();
    },
  );
}

function prefillCheckin(member) {
  const input = $("checkin-code");
  input.value = textOf(member.member_no);
  $("checkin-error").textContent = "";
  renderCheckinWho();
  input.scrollIntoView({ block: "center" });
  input.focus();
}

function prefillRenewal(member) {
  $("renew-member").value = textOf(member.member_no);
  $("renew-error").textContent = "";
  renderRenewal();
  const plan = $("renew-plan");
  plan.scrollIntoView({ block: "center" });
  plan.focus();
}

// ---- start ---------------------------------------------------------------------------------------------

function fillPaymentMethods() {
  for (const select of document.querySelectorAll("select.payment-method")) {
    select.replaceChildren(
      ...PAYMENT_METHODS.map((method) => {
        const option = el("option", "", method);
        option.value = method;
        return option;
      }),
    );
    select.value = DEFAULT_PAYMENT_METHOD;
  }
}

function start() {
  fillPaymentMethods();
  $("sign-in-form").addEventListener("submit", signIn);
  $("sign-out").addEventListener("click", signOut);
  $("refresh").addEventListener("click", () => loadRoom());
  $("checkin-form").addEventListener("submit", queueCheckin);
  $("walk-in-form").addEventListener("submit", queueWalkIn);
  $("renew-form").addEventListener("submit", queueRenewal);
  // A refusal belongs to what was typed; typing again takes it away.
  $("checkin-code").addEventListener("input", () => {
    $("checkin-error").textContent = "";
    renderCheckinWho();
  });
  $("renew-member").addEventListener("input", () => {
    $("renew-error").textContent = "";
    renderRenewal();
  });
  $("member-search").addEventListener("input", () => renderMembers(snapshotOf(view.room)));

  setInterval(() => {
    if (view.session && document.visibilityState === "visible") loadRoom();
  }, REFRESH_EVERY_MS);
  setInterval(renderAge, AGE_TICK_MS);
  document.addEventListener("visibilitychange", () => {
    if (view.session && document.visibilityState === "visible") loadRoom();
  });

  const saved = readSession();
  if (saved) {
    view.session = saved;
    $("room-code").value = saved.room_code;
    $("sign-in").hidden = true;
    loadRoom();
  } else {
    showSignIn("");
  }
}

start();
