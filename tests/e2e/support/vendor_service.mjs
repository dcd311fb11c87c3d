// Starts the real zevaro-vendor on a free loopback port against a temporary data folder, the way a club
// would self-host it; every test file gets its own empty service.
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

export async function startVendorService() {
  const dataDir = mkdtempSync(path.join(tmpdir(), "zevaro-vendor-e2e-"));
  const port = await freePort();
  const child = spawn(
    requiredEnv("ZEVARO_VENDOR"),
    ["--bind", "127.0.0.1", "--port", String(port), "--data-dir", path.join(dataDir, "data")],
    // No admin token: the admin page stays off, and the developer's own token never reaches the test.
    { stdio: ["ignore", "pipe", "pipe"], env: { ...process.env, ZEVARO_VENDOR_ADMIN_TOKEN: "" } },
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
  return { url: `http://127.0.0.1:${port}`, output, stop };
}
