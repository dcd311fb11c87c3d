// The club's room on a phone: the latest snapshot the front desk pushed, and a queue of desk requests that
// the desk replays against its own API at its next sync. This module signs in and out and keeps the room
// fresh; the others draw it and queue the requests.
import { $ } from "./dom.js";
import { endsSession, fetchRoom, forgetSession, keepSession, readSession } from "./room_api.js";
import { redrawMembers, showRoom, showSignIn } from "./room_screens.js";
import { view } from "./room_state.js";
import { startQueueForms } from "./queue_forms.js";
import { renderAge } from "./snapshot_view.js";

// The desk pushes at most once a minute, and a large club's snapshot is big on mobile data.
const REFRESH_EVERY_MS = 60_000;
const AGE_TICK_MS = 15_000;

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
    if (endsSession(refusal)) {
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

function start() {
  startQueueForms({
    reload: loadRoom,
    endSession: (message) => {
      forgetSession();
      showSignIn(message);
    },
  });
  $("sign-in-form").addEventListener("submit", signIn);
  $("sign-out").addEventListener("click", signOut);
  $("refresh").addEventListener("click", () => loadRoom());
  $("member-search").addEventListener("input", redrawMembers);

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
