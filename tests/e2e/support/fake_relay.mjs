// The vendor's team-sync relay on 127.0.0.1, for the desk's pushes: it keeps the room's queue, hands it over
// (and empties it) on a push that consumes the queue, and records every push. The program reaches it through
// ZEVARO_API_BASE; any other vendor path is answered 404.
import { createServer } from "node:http";

const PUSH_PATH = "/api/suite/zevaro-gym-fit/cloud-sync/push";

export async function startFakeRelay() {
  const pushes = [];
  let queue = [];
  const server = createServer((request, response) => {
    const chunks = [];
    request.on("data", (chunk) => chunks.push(chunk));
    request.on("end", () => {
      const answer = (status, body) => {
        response.writeHead(status, { "Content-Type": "application/json" });
        response.end(JSON.stringify(body));
      };
      if (request.method !== "POST" || request.url !== PUSH_PATH) {
        return answer(404, { ok: false, error: "Not found." });
      }
      let push;
      try {
        push = JSON.parse(Buffer.concat(chunks).toString("utf8"));
      } catch {
        return answer(400, { ok: false, error: "Malformed request." });
      }
      pushes.push(push);
      const handed = push.consume_queue === true ? queue : [];
      if (push.consume_queue === true) queue = [];
      return answer(200, { ok: true, queued_actions: handed });
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    pushes,
    // What a phone in the room queued: {method, path, body}.
    queue: (action) => queue.push({ id: `a${queue.length + 1}`, queued_at: "2026-01-01 10:00:00", ...action }),
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
