// Starts the real zevaro-fit, headless on a free loopback port, against a temporary app folder whose ui/
// is the build's bundled interface; every test file gets a fresh club database, empty unless the file
// prepares the folder first (a large seeded club, say: see large_club.mjs).
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, symlinkSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { stopChild } from "./stop_child.mjs";

const START_LIMIT_MS = 20_000;

export function requiredEnv(name) {
  const value = process.env[name];
  if (!value)
    throw new Error(
      `${name} is not set: run the browser tests through ctest in the build folder`,
    );
  return value;
}

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The program prints the address it really listens on (it moves to the next port when one is taken).
function waitForAddress(child, output) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(
      () => reject(new Error(`zevaro-fit did not start:\n${output.join("")}`)),
      START_LIMIT_MS,
    );
    const onData = (chunk) => {
      output.push(String(chunk));
      const found = output.join("").match(/http:\/\/127\.0\.0\.1:\d+/);
      if (found) {
        clearTimeout(timer);
        resolve(found[0]);
      }
    };
    child.stdout.on("data", onData);
    child.stderr.on("data", (chunk) => output.push(String(chunk)));
    child.once("exit", (code) => {
      clearTimeout(timer);
      reject(
        new Error(
          `zevaro-fit exited with ${code} before serving:\n${output.join("")}`,
        ),
      );
    });
  });
}

// prepare(appDir), when given, runs before the program starts and may put a database in place; what it
// hands back is kept as prepared. env, an object or a function of the app folder answering one, adds to the
// program's environment (ZEVARO_URL_MAP pointing a provider at a fake on 127.0.0.1, a PATH that finds a
// fake printer command first); a function is asked only now, so a fake started by the test file's own
// before() can say its port.
export async function startProgram({ prepare, env } = {}) {
  const appDir = mkdtempSync(path.join(tmpdir(), "zevaro-e2e-"));
  symlinkSync(requiredEnv("ZEVARO_UI_DIR"), path.join(appDir, "ui"));
  let prepared;
  try {
    if (prepare) prepared = await prepare(appDir);
  } catch (failure) {
    rmSync(appDir, { recursive: true, force: true });
    throw failure;
  }
  const extraEnv = typeof env === "function" ? await env(appDir) : env;
  const port = await freePort();
  const child = spawn(
    requiredEnv("ZEVARO_FIT"),
    [
      "--headless",
      "--bind",
      "127.0.0.1",
      "--port",
      String(port),
      "--app-dir",
      appDir,
    ],
    {
      stdio: ["ignore", "pipe", "pipe"],
      // The key that seals saved provider secrets lives in the user's configuration folder: one under the
      // temporary app folder keeps the developer's own ~/.config out of every test.
      // The update check at start-up asks the vendor service: a loopback port where nothing listens keeps it
      // on this machine, unless the test file points it at a fake.
      env: {
        ...process.env,
        XDG_CONFIG_HOME: path.join(appDir, "user-config"),
        ZEVARO_API_BASE: "http://127.0.0.1:1",
        ...extraEnv,
      },
    },
  );
  const output = [];
  let url;
  try {
    url = await waitForAddress(child, output);
  } catch (failure) {
    child.kill("SIGKILL");
    rmSync(appDir, { recursive: true, force: true });
    throw failure;
  }

  const stop = async () => {
    await stopChild(child);
    rmSync(appDir, { recursive: true, force: true });
  };
  return { url, appDir, output, prepared, stop };
}
