// PayPal's REST API stand-in on 127.0.0.1, reached through ZEVARO_URL_MAP: a token for the club's client id
// and secret, orders that wait in CREATED until the test approves them (the customer on PayPal's page),
// and a capture that completes an approved order.
import { createServer } from "node:http";

const ORDERS = "/v2/checkout/orders";

export async function startFakePayPal() {
  const tokens = [];
  const orders = [];
  const captures = [];
  let next = 1;
  let url = "";
  const server = createServer((request, response) => {
    const chunks = [];
    request.on("data", (chunk) => chunks.push(chunk));
    request.on("end", () => {
      const body = Buffer.concat(chunks).toString("utf8");
      const answer = (status, reply) => {
        response.writeHead(status, { "Content-Type": "application/json" });
        response.end(JSON.stringify(reply));
      };
      if (request.method === "POST" && request.url === "/v1/oauth2/token") {
        tokens.push(request.headers.authorization);
        answer(200, { access_token: "A21AAFakeToken", token_type: "Bearer", expires_in: 32400 });
        return;
      }
      if (request.method === "POST" && request.url === ORDERS) {
        const id = `5O1901${String(next++).padStart(4, "0")}TN364715T`;
        orders.push({ id, status: "CREATED", body: JSON.parse(body) });
        answer(201, {
          id,
          status: "CREATED",
          links: [
            { href: `${url}${ORDERS}/${id}`, rel: "self", method: "GET" },
            { href: `${url}/checkoutnow?token=${id}`, rel: "approve", method: "GET" },
          ],
        });
        return;
      }
      const match = request.url.match(/^\/v2\/checkout\/orders\/([^/]+)(\/capture)?$/);
      const order = match && orders.find((candidate) => candidate.id === decodeURIComponent(match[1]));
      if (!order) {
        answer(404, { name: "RESOURCE_NOT_FOUND" });
        return;
      }
      if (request.method === "POST" && match[2]) {
        captures.push(order.id);
        if (order.status === "APPROVED") order.status = "COMPLETED";
        answer(201, { id: order.id, status: order.status });
        return;
      }
      answer(200, { id: order.id, status: order.status });
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  url = `http://127.0.0.1:${server.address().port}`;
  return {
    url,
    tokens,
    orders,
    captures,
    approve: (id) => {
      orders.find((order) => order.id === id).status = "APPROVED";
    },
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
