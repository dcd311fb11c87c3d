// Debian's Chromium, driven headless by Playwright with a fresh profile. The flags keep it off the network:
// this machine has none, and Chromium's background connections would otherwise be refused over and over.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { createRequire } from "node:module";

// The test packages are installed in the build folder (E2E_NODE_MODULES); a checkout that installed them
// beside the tests still works.
const resolveFrom = process.env.E2E_NODE_MODULES
  ? path.join(process.env.E2E_NODE_MODULES, "resolve-from-here.js")
  : import.meta.url;
const { chromium } = createRequire(resolveFrom)("playwright-core");

export const DESKTOP = { width: 1366, height: 768 };
export const PHONE = { width: 390, height: 844 };

const FLAGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];

// window.print() would wait for a print dialog; the tests record the call instead, in the frame that
// printed, and keep the list on the top page.
function recordPrints() {
  window.print = () => {
    const top = window.top;
    top.__printed = top.__printed || [];
    top.__printed.push(document.title);
  };
}

export async function openBrowser(baseUrl, extraArgs = []) {
  const profile = mkdtempSync(path.join(tmpdir(), "zevaro-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: [...FLAGS, ...extraArgs],
    viewport: DESKTOP,
    acceptDownloads: true,
    baseURL: baseUrl,
  });
  await context.addInitScript(recordPrints);
  const page = context.pages()[0] || (await context.newPage());
  const problems = [];
  page.on("pageerror", (error) =>
    problems.push(`page error: ${error.message}`),
  );
  page.on("console", (message) => {
    // A refused request (400, 404) is logged by the browser too; the tests check those replies themselves.
    if (
      message.type() === "error" &&
      !message.text().startsWith("Failed to load resource")
    ) {
      problems.push(`console error: ${message.text()}`);
    }
  });
  const close = async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { context, page, problems, close };
}
