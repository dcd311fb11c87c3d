// The vendor's remote backup vault as a stand-in on 127.0.0.1, kept in memory: copies are filed under the
// identity (the e-mail, else the machine id) and the proof the program sends, listed newest first, fetched
// and deleted by id. Every other vendor path answers 404. The program reaches it through ZEVARO_URL_MAP.
import { createServer } from "node:http";

const PREFIX = "/api/suite/zevaro-gym-fit/cloud-backup/";

export async function startFakeVault() {
  const copies = [];
  const requests = [];
  let lastId = 0;

  const answer = (call, body) => {
    const identity = body.email || body.machine_id;
    if (!body.vault_proof) return [401, { ok: false, error: "Backup password required." }];
    const mine = (copy) => copy.identity === identity && copy.proof === body.vault_proof;
    if (call === "upload") {
      const id = `vb-${++lastId}`;
      copies.push({
        id,
        identity,
        proof: body.vault_proof,
        filename: body.filename,
        device_name: body.device_name,
        app_version: body.app_version,
        backup_base64: body.backup_base64,
        created_at: new Date(Date.UTC(2026, 0, 5, 9, lastId)).toISOString().slice(0, 19).replace("T", " "),
      });
      return [200, { ok: true, id }];
    }
    if (call === "status") {
      const backups = copies
        .filter(mine)
        .reverse()
        .map(({ id, filename, device_name, app_version, backup_base64, created_at }) => ({
          id,
          filename,
          device_name,
          app_version,
          size_bytes: Buffer.from(backup_base64, "base64").length,
          created_at,
        }));
      return [200, { ok: true, backups }];
    }
    const [verb, id] = call.split("/");
    const index = copies.findIndex((copy) => copy.id === decodeURIComponent(id ?? "") && mine(copy));
    if (index < 0) return [404, { ok: false, error: "Backup not found." }];
    if (verb === "download") {
      const { filename, backup_base64 } = copies[index];
      return [200, { ok: true, id, filename, backup_base64 }];
    }
    if (verb === "delete") {
      copies.splice(index, 1);
      return [200, { ok: true, deleted: id }];
    }
    return [404, { ok: false, error: "Not here." }];
  };

  const server = createServer((request, response) => {
    const chunks = [];
    request.on("data", (chunk) => chunks.push(chunk));
    request.on("end", () => {
      let status = 404;
      let reply = { ok: false, error: "Not here." };
      if (request.method === "POST" && request.url.startsWith(PREFIX)) {
        let body = null;
        try {
          body = JSON.parse(Buffer.concat(chunks).toString("utf8"));
        } catch {
          body = null;
        }
        const call = request.url.slice(PREFIX.length);
        requests.push({ call, body });
        [status, reply] = body ? answer(call, body) : [400, { ok: false, error: "Bad request." }];
      }
      response.writeHead(status, { "Content-Type": "application/json" });
      response.end(JSON.stringify(reply));
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    copies,
    requests,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
