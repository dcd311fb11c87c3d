// The room service's two phone calls, and the sign-in kept for this tab.

// Resolved against this script, not the page address, so the page also works under a reverse-proxy prefix.
const ROOM_API = new URL("../api/suite/zevaro-gym-fit/cloud-sync/", import.meta.url);

// The session lives only as long as this tab: the passkey never reaches localStorage.
const SESSION_KEY = "zevaro-room-session";

export function readSession() {
  try {
    const saved = JSON.parse(sessionStorage.getItem(SESSION_KEY) || "null");
    if (saved && typeof saved.room_code === "string" && typeof saved.passkey === "string") return saved;
  } catch {
    // A damaged entry is treated as no session.
  }
  return null;
}

export function keepSession(session) {
  sessionStorage.setItem(SESSION_KEY, JSON.stringify(session));
}

export function forgetSession() {
  sessionStorage.removeItem(SESSION_KEY);
}

export class ServiceRefusal extends Error {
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

export const fetchRoom = (session) => callRoom("room", { room_code: session.room_code, passkey: session.passkey });

export const queueAction = (session, action) =>
  callRoom("queue", { room_code: session.room_code, passkey: session.passkey, action });

// A passkey changed at the desk ends the session; any other refusal leaves it for the next try.
export const endsSession = (refusal) => refusal.status === 401 || refusal.status === 403;
