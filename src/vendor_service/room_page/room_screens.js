// The page's two screens, sign-in and the room, and drawing the room from what was last fetched.
import { $ } from "./dom.js";
import { prefillCheckin, prefillRenewal, renderCheckinWho, renderRenewal, renderWalkInFee } from "./queue_forms.js";
import { view } from "./room_state.js";
import { fingerprint, snapshotOf } from "./snapshot_data.js";
import { renderAge, renderCheckins, renderFigures, renderHeader, renderMembers, renderPending } from "./snapshot_view.js";

const memberActions = { checkIn: prefillCheckin, renew: prefillRenewal };

export const redrawMembers = () => renderMembers(snapshotOf(view.room), memberActions);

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
  renderMembers(state, memberActions);
  renderWalkInFee(state);
  renderCheckinWho();
  renderRenewal();
}

export function showSignIn(message) {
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

export function showRoom(session, room) {
  view.session = session;
  view.room = room;
  $("sign-in").hidden = true;
  $("room").hidden = false;
  $("session-tools").hidden = false;
  render();
}
