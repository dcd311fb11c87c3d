// Paystack's stand-in on 127.0.0.1, reached through ZEVARO_URL_MAP. A direct M-Pesa charge is accepted
// (the prompt "sent"); each reference's verify answers "ongoing" until the test settles it with a status
// and a gateway response, and keeps answering that from then on, as Paystack does.
import { createServer } from "node:http";

const VERIFY = "/transaction/verify/";

export async function startFakePaystack() {
  const charges = [];
  const verifies = [];
  const settled = new Map();
  const server = createServer((request, response) => {
    const chunks = [];
    request.on("data", (chunk) => chunks.push(chunk));
    request.on("end", () => {
      const answer = (reply) => {
        response.writeHead(200, { "Content-Type": "application/json" });
        response.end(JSON.stringify(reply));
      };
      if (request.method === "POST" && request.url === "/charge") {
        const body = JSON.parse(Buffer.concat(chunks).toString("utf8"));
        charges.push({ headers: request.headers, body });
        answer({ status: true, message: "Charge attempted", data: { reference: body.reference, status: "pay_offline" } });
        return;
      }
      if (request.method === "GET" && request.url.startsWith(VERIFY)) {
        const reference = decodeURIComponent(request.url.slice(VERIFY.length));
        verifies.push(reference);
        const charge = charges.find((candidate) => candidate.body.reference === reference);
        const { status, gateway } = settled.get(reference) ?? { status: "ongoing", gateway: "" };
        answer({
          status: true,
          message: "Verification successful",
          data: { reference, status, amount: charge?.body.amount ?? 0, gateway_response: gateway },
        });
        return;
      }
      response.writeHead(404, { "Content-Type": "application/json" });
      response.end(JSON.stringify({ status: false, message: "Not found" }));
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    charges,
    verifies,
    settle: (reference, status, gateway) => settled.set(reference, { status, gateway }),
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
