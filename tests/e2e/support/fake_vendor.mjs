// The vendor's update service on 127.0.0.1: the manifest a test sets, and release files by path. The
// program asks the manifest at ZEVARO_API_BASE and fetches release files through ZEVARO_URL_MAP, under the
// https root VENDOR_ROOT, so every address in the manifest looks like a real one.
import { createHash } from "node:crypto";
import { createServer } from "node:http";

export const VENDOR_ROOT = "https://vendor.test";

export const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

export async function startFakeVendor() {
  const requests = [];
  const files = new Map();
  let manifest = { latest_version: "1.2.0", release_notes: "" };
  const server = createServer((request, response) => {
    requests.push(request.url);
    const path = request.url.split("?")[0];
    if (path.endsWith("/update-manifest")) {
      response.writeHead(200, { "Content-Type": "application/json" });
      response.end(JSON.stringify(manifest));
    } else if (files.has(path)) {
      response.writeHead(200, { "Content-Type": "application/octet-stream" });
      response.end(files.get(path));
    } else {
      response.writeHead(404, { "Content-Type": "application/json" });
      response.end(JSON.stringify({ ok: false, error: "Not found." }));
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const url = `http://127.0.0.1:${server.address().port}`;
  return {
    url,
    requests,
    setManifest: (next) => {
      manifest = next;
    },
    // Serves the bytes at the path and answers the address the manifest names them by.
    publish: (path, bytes) => {
      files.set(path, bytes);
      return `${VENDOR_ROOT}${path}`;
    },
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
