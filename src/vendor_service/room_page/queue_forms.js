// The three requests a phone queues for the desk: a member's check-in, a walk-in day pass and a renewal,
// each shaped exactly as the desk's own front-desk form would send it.
import { $, el } from "./dom.js";
import { formatMoney } from "./money_text.js";
import { endsSession, queueAction } from "./room_api.js";
import { view } from "./room_state.js";
import {
  currencyOf,
  listOf,
  memberByNumber,
  membershipPlans,
  planLabel,
  refusalWarning,
  snapshotOf,
  textOf,
} from "./snapshot_data.js";

// The desk's own payment words and its default: most takings come by M-Pesa.
const PAYMENT_METHODS = ["M-Pesa", "Cash", "Card", "Bank"];
const DEFAULT_PAYMENT_METHOD = "M-Pesa";
const DEFAULT_WALK_IN_FEE = 500;

// Set by startQueueForms: reload() fetches the room again, endSession(message) signs out with a reason.
const room = { reload: async () => {}, endSession: () => {} };

export function renderWalkInFee(state) {
  const dayPass = listOf(state?.plans).find((plan) => plan?.category === "Day Pass" && plan.active);
  $("walk-in-fee").textContent = dayPass
    ? `${textOf(dayPass.name)}: ${formatMoney(dayPass.price, currencyOf(state))}`
    : `Standard walk-in fee: ${formatMoney(DEFAULT_WALK_IN_FEE, currencyOf(state))}`;
}

export function renderCheckinWho() {
  const member = memberByNumber(snapshotOf(view.room), $("checkin-code").value);
  $("checkin-who").textContent = member
    ? `${textOf(member.full_name)} · ${textOf(member.status)} · expiry ${textOf(member.expiry_date)}`
    : "";
  $("checkin-warning").textContent = member ? refusalWarning(member) : "";
}

// The member's own plan first when it is still sold, as the desk's renewal form offers it.
export function renderRenewal() {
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
    await room.reload();
  } catch (refusal) {
    error.textContent = refusal.message;
    if (endsSession(refusal)) room.endSession(refusal.message);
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

export function prefillCheckin(member) {
  const input = $("checkin-code");
  input.value = textOf(member.member_no);
  $("checkin-error").textContent = "";
  renderCheckinWho();
  input.scrollIntoView({ block: "center" });
  input.focus();
}

export function prefillRenewal(member) {
  $("renew-member").value = textOf(member.member_no);
  $("renew-error").textContent = "";
  renderRenewal();
  const plan = $("renew-plan");
  plan.scrollIntoView({ block: "center" });
  plan.focus();
}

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

// reload: fetches the room again after a request is queued; endSession(message): the passkey stopped working.
export function startQueueForms({ reload, endSession }) {
  room.reload = reload;
  room.endSession = endSession;
  fillPaymentMethods();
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
}
