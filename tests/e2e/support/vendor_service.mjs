// Starts the real zevaro-vendor on a loopback port against a temporary data folder, the way a club would
// self-host it; every test file gets its own empty service.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { freePort, requiredEnv } from "./program.mjs";
import { stopChild } from "./stop_child.mjs";

const START_LIMIT_MS = 20_000;

// The service says on stderr when it listens; before that its port may still refuse connections.
function waitForListening(child, output) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`zevaro-vendor did not start:\n${output.join("")}`)), START_LIMIT_MS);
    child.stdout.on("data", (chunk) => output.push(String(chunk)));
    child.stderr.on("data", (chunk) => {
      output.push(String(chunk));
      if (output.join("").includes("zevaro-vendor: listening on")) {
        clearTimeout(timer);
        resolve();
      }
    });
    child.once("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`zevaro-vendor exited with ${code} before serving:\n${output.join("")}`));
    });
  });
}

// port: one the test chose before (a club program told the address while the service was still down); a
// free one otherwise. releasesDir and publicUrl as the service's options; adminToken turns the admin page on.
export async function startVendorService({ port, releasesDir, publicUrl, adminToken = "" } = {}) {
  const dataDir = mkdtempSync(path.join(tmpdir(), "zevaro-vendor-e2e-"));
  const listenPort = port ?? (await freePort());
  const args = ["--bind", "127.0.0.1", "--port", String(listenPort), "--data-dir", path.join(dataDir, "data")];
  if (releasesDir) args.push("--releases-dir", releasesDir);
  if (publicUrl) args.push("--public-url", publicUrl);
  const child = spawn(
    requiredEnv("ZEVARO_VENDOR"),
    args,
    // Without a token the admin page stays off, and the developer's own token never reaches the test.
    { stdio: ["ignore", "pipe", "pipe"], env: { ...process.env, ZEVARO_VENDOR_ADMIN_TOKEN: adminToken } },
  );
  const output = [];
  try {
    await waitForListening(child, output);
  } catch (failure) {
    child.kill("SIGKILL");
    rmSync(dataDir, { recursive: true, force: true });
    throw failure;
  }

  const stop = async () => {
    await stopChild(child);
    rmSync(dataDir, { recursive: true, force: true });
  };
  // dataDir: the service's own files, for a test that checks what it keeps.
  return { url: `http://127.0.0.1:${listenPort}`, dataDir: path.join(dataDir, "data"), output, stop };
}
