// A messaging provider's stand-in on 127.0.0.1: it records every request (method, path, headers, body) and
// answers each with the reply planned for its path, 200 {} when none was. The program reaches it through
// ZEVARO_URL_MAP, so the provider's real host is never asked.
import { createServer } from "node:http";

export async function startFakeProvider() {
  const requests = [];
  const planned = new Map();
  const server = createServer((request, response) => {
    const chunks = [];
    request.on("data", (chunk) => chunks.push(chunk));
    request.on("end", () => {
      const body = Buffer.concat(chunks).toString("utf8");
      requests.push({ method: request.method, path: request.url, headers: request.headers, body });
      const { status, reply } = planned.get(request.url) ?? { status: 200, reply: {} };
      response.writeHead(status, { "Content-Type": "application/json" });
      response.end(JSON.stringify(reply));
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const url = `http://127.0.0.1:${server.address().port}`;
  return {
    url,
    requests,
    // Every later request to the path gets this answer.
    answer: (path, status, reply) => planned.set(path, { status, reply }),
    to: (path) => requests.filter((request) => request.path === path),
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
