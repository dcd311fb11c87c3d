// A stand-in for the vendor service's team-sync rooms on 127.0.0.1: the phone page's files at <prefix>/room/,
// the two calls the page makes (room, queue) and the desk's push that leaves a snapshot and takes the queue.
// prefix puts everything under a path, as a reverse proxy would. The page is served with a strict content
// policy, so an inline script, an inline handler or an outside fetch shows up as a console error.
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import path from "node:path";

const SYNC_API = "/api/suite/zevaro-gym-fit/cloud-sync/";
const PAGE_FILES = {
  "index.html": "text/html; charset=utf-8",
  "room.css": "text/css; charset=utf-8",
  "room.js": "text/javascript; charset=utf-8",
};
const PAGE_POLICY =
  "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; " +
  "form-action 'self'; base-uri 'none'; frame-ancestors 'none'";
const WRONG_PASSKEY = "Wrong room passkey.";

// "yyyy-mm-dd hh:nn:ss" in UTC, the service's time format.
export const serviceTime = (date) => date.toISOString().slice(0, 19).replace("T", " ");

function sendJson(response, status, reply) {
  response.writeHead(status, { "Content-Type": "application/json", "Cache-Control": "no-store" });
  response.end(JSON.stringify(reply));
}

const refuse = (response, status, error) => sendJson(response, status, { ok: false, error });

const readBody = (request) =>
  new Promise((resolve, reject) => {
    const chunks = [];
    request.on("data", (chunk) => chunks.push(chunk));
    request.on("end", () => resolve(Buffer.concat(chunks).toString("utf8")));
    request.on("error", reject);
  });

function parseObject(text) {
  try {
    const value = JSON.parse(text);
    return value && typeof value === "object" && !Array.isArray(value) ? value : null;
  } catch {
    return null;
  }
}

// rooms: [{ room_code, passkey }] the desk has already set up.
export async function startFakeRoomService({ pageDir, rooms, prefix = "" }) {
  const byCode = new Map(
    rooms.map((room) => [room.room_code, { ...room, state: null, state_at: "", pending: [], nextId: 1 }]),
  );

  // The room when the code and passkey both fit; otherwise the reply is already sent.
  function admit(body, response) {
    const code = typeof body.room_code === "string" ? body.room_code.trim().toUpperCase() : "";
    const passkey = typeof body.passkey === "string" ? body.passkey.trim() : "";
    if (!code || !passkey) return refuse(response, 401, "Room code and passkey are required."), null;
    const room = byCode.get(code);
    if (!room || room.passkey !== passkey) return refuse(response, 403, WRONG_PASSKEY), null;
    return room;
  }

  const calls = {
    room(body, response) {
      const room = admit(body, response);
      if (!room) return;
      sendJson(response, 200, {
        ok: true,
        room_code: room.room_code,
        state: room.state,
        state_at: room.state_at,
        pending: room.pending,
      });
    },
    queue(body, response) {
      const room = admit(body, response);
      if (!room) return;
      const action = body.action;
      if (!action || typeof action !== "object" || Array.isArray(action)) return refuse(response, 400, "Action missing.");
      const actionPath = typeof action.path === "string" ? action.path.trim() : "";
      if (!actionPath.startsWith("/api/") || actionPath.startsWith("/api/zevaro/sync/")) {
        return refuse(response, 400, "That action cannot be queued.");
      }
      const method = typeof action.method === "string" && action.method.trim() ? action.method.trim().toUpperCase() : "POST";
      const queued = {
        id: `act-${room.nextId++}`,
        method,
        path: actionPath,
        body: action.body ?? {},
        queued_at: serviceTime(new Date()),
      };
      room.pending.push(queued);
      sendJson(response, 200, { ok: true, id: queued.id });
    },
    push(body, response) {
      const room = admit(body, response);
      if (!room) return;
      room.state = body.state ?? null;
      room.state_at = serviceTime(new Date());
      const taken = body.consume_queue === true ? room.pending.splice(0) : [];
      sendJson(response, 200, { ok: true, queued_actions: taken });
    },
  };

  async function servePage(name, response) {
    const type = PAGE_FILES[name];
    if (!type) return refuse(response, 404, "Not found.");
    const content = await readFile(path.join(pageDir, name));
    response.writeHead(200, {
      "Content-Type": type,
      "Content-Security-Policy": PAGE_POLICY,
      "X-Content-Type-Options": "nosniff",
      "Cache-Control": "no-store",
    });
    response.end(content);
  }

  async function handle(request, response) {
    const { pathname } = new URL(request.url, "http://127.0.0.1");
    if (!pathname.startsWith(`${prefix}/`)) return refuse(response, 404, "Not found.");
    const local = pathname.slice(prefix.length);
    if (request.method === "GET" && local === "/room") {
      response.writeHead(301, { Location: `${prefix}/room/` });
      return response.end();
    }
    if (request.method === "GET" && local.startsWith("/room/")) {
      return servePage(local.slice("/room/".length) || "index.html", response);
    }
    if (request.method === "POST" && local.startsWith(SYNC_API)) {
      const call = calls[local.slice(SYNC_API.length)];
      if (!call) return refuse(response, 404, "Not found.");
      const body = parseObject(await readBody(request));
      if (!body) return refuse(response, 400, "The request body must be a JSON object.");
      return call(body, response);
    }
    refuse(response, 404, "Not found.");
  }

  const server = createServer((request, response) => {
    handle(request, response).catch((error) => {
      console.error(`fake room service: ${request.method} ${request.url}: ${error.message}`);
      if (!response.headersSent) refuse(response, 400, "Bad request.");
      else response.end();
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}${prefix}`,
    // Makes the latest snapshot look older, for the age line.
    backdateSnapshot(code, minutes) {
      const room = byCode.get(code);
      room.state_at = serviceTime(new Date(Date.now() - minutes * 60_000));
    },
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
