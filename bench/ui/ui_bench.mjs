// Browser benchmark of the front desk at a large club. Seeds 50,000 members, 500,000 check-ins and 500,000
// payments (seed_club) into a temporary app folder, starts the real program on it, drives Debian's Chromium
// through Playwright and prints, beside the aims:
//   - the dashboard's load, from navigation to settled;
//   - every menu screen's time to interactive, from the click to settled (first visit and again);
//   - the members search, from the typed text to the matching rows on screen;
//   - the check-in, from Enter to the banner naming the member;
//   - the page's JavaScript heap.
// "Settled": the screen is shown, no request is in flight and nothing changed on the page for a moment.
// It prints figures only and never fails on a time.
//
// Usage: node bench/ui/ui_bench.mjs [--members N] [--checkins N] [--payments N]
// with ZEVARO_FIT, ZEVARO_SEED_CLUB, ZEVARO_UI_DIR and E2E_NODE_MODULES set (scripts/ui_bench.sh sets them
// for a build folder).
import { parseArgs } from "node:util";
import { openBrowser } from "../../tests/e2e/support/browser.mjs";
import { clubApi } from "../../tests/e2e/support/club_api.mjs";
import { seededClub } from "../../tests/e2e/support/large_club.mjs";
import { startProgram } from "../../tests/e2e/support/program.mjs";
import { installPageProbe } from "./page_probe.mjs";
import { printFigure, printHeading, median } from "./figures.mjs";

const AIM_SCREEN_MS = 500;
const AIM_SEARCH_MS = 150;
const AIM_CHECKIN_MS = 150;
const AIM_HEAP_MB = 100;
// A screen counts as settled once nothing has changed for this long; the figure excludes the wait.
const QUIET_MS = 400;
const LIMIT_MS = 120_000;

const { values: size } = parseArgs({
  options: {
    members: { type: "string", default: "50000" },
    checkins: { type: "string", default: "500000" },
    payments: { type: "string", default: "500000" },
  },
});

async function settled(page, since, condition, argument) {
  return page.evaluate(
    ({ since, condition, argument, quiet }) =>
      window.__probe.settled(since, window.__probe.conditions[condition](argument), quiet),
    { since, condition, argument, quiet: QUIET_MS },
  );
}

// Starts watching for a condition before the action that should bring it about; wait() gives the page time
// at which it was first on screen.
async function watchFor(page, condition, argument) {
  await page.evaluate(
    ({ condition, argument }) => {
      window.__probe.watch = window.__probe.shown(window.__probe.conditions[condition](argument));
    },
    { condition, argument },
  );
  return { wait: () => page.evaluate(() => window.__probe.watch) };
}

// The requests the page started since a moment, in the order it sent them: when each was sent (from that
// moment) and its round trip.
async function requestsSince(page, since) {
  return page.evaluate(
    (since) =>
      window.__probe.fetches
        .filter((f) => f.start >= since)
        .map((f) => {
          const route = f.url.replace(/\?.*/, "");
          return `${route} sent at ${Math.round(f.start - since)} ms, took ${Math.round(f.end - f.start)} ms`;
        }),
    since,
  );
}

async function measureDashboardLoad(page) {
  await page.goto("/");
  const ms = await settled(page, 0, "screen", "dashboard");
  const script = await page.evaluate(() =>
    performance.getEntriesByType("resource").find((entry) => entry.name.endsWith(".js")),
  );
  printFigure("dashboard load (navigation to settled)", ms, AIM_SCREEN_MS, null, [
    `script loaded at ${Math.round(script?.responseEnd ?? 0)} ms`,
    ...(await requestsSince(page, 0)),
  ]);
}

async function menuScreens(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('nav[aria-label="Screens"] a')].map((link) => ({
      label: link.textContent.replace(/F\d+$/, "").trim(),
      id: link.getAttribute("href").replace("#/", ""),
    })),
  );
}

async function openScreen(page, screen) {
  const since = await page.evaluate((id) => {
    const at = performance.now();
    document.querySelector(`nav[aria-label="Screens"] a[href="#/${id}"]`).click();
    return at;
  }, screen.id);
  return settled(page, since, "screen", screen.id);
}

async function measureScreens(page) {
  const screens = await menuScreens(page);
  // The dashboard is open already: the tour starts from the next screen and comes back to it last.
  const tour = [...screens.slice(1), screens[0]];
  const firstVisit = new Map();
  for (const screen of tour) firstVisit.set(screen.id, await openScreen(page, screen));
  printHeading(`screens, click to settled (first visit / again), aim ${AIM_SCREEN_MS} ms each`);
  for (const screen of tour) {
    const again = await openScreen(page, screen);
    printFigure(`  ${screen.label}`, firstVisit.get(screen.id), AIM_SCREEN_MS, again);
  }
}

async function measureSearch(page, queries) {
  await openScreen(page, { id: "members" });
  const field = page.getByLabel("Search members");
  printHeading(`members search, text entered to matching rows shown, aim ${AIM_SEARCH_MS} ms`);
  const figures = [];
  for (const [what, text] of queries) {
    await field.fill("");
    await settled(page, 0, "screen", "members");
    const shown = await watchFor(page, "membersMatching", text);
    await field.fill(text);
    const at = await shown.wait();
    const since = await page.evaluate(() => window.__probe.lastInputAt);
    figures.push(at - since);
    printFigure(`  ${what} "${text}"`, at - since, AIM_SEARCH_MS, null, await requestsSince(page, since));
    await settled(page, since, "screen", "members");
  }
  printFigure("  median", median(figures), AIM_SEARCH_MS);
}

async function measureCheckins(page, members, surname) {
  await openScreen(page, { id: "checkin" });
  const field = page.getByLabel("Member code, number, phone or name");
  printHeading(`check-in, Enter to the banner naming the member, aim ${AIM_CHECKIN_MS} ms`);
  const figures = [];
  for (const member of members) {
    await field.fill(member.member_no);
    const banner = await watchFor(page, "banner", member.full_name);
    await field.press("Enter");
    const at = await banner.wait();
    const since = await page.evaluate(() => window.__probe.lastKeyAt);
    figures.push(at - since);
    printFigure(`  by number ${member.member_no}`, at - since, AIM_CHECKIN_MS, null, await requestsSince(page, since));
    await settled(page, since, "screen", "checkin");
  }
  printFigure("  median", median(figures), AIM_CHECKIN_MS);
  await field.fill(surname);
  const chooser = await watchFor(page, "dialog", "Choose member");
  await field.press("Enter");
  const at = await chooser.wait();
  const since = await page.evaluate(() => window.__probe.lastKeyAt);
  printFigure(`  by surname "${surname}": Enter to the chooser`, at - since, AIM_CHECKIN_MS, null,
    await requestsSince(page, since));
  await page.keyboard.press("Escape");
}

async function measureHeap(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const heap = async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    const value = (name) => metrics.find((m) => m.name === name).value / 2 ** 20;
    return { used: value("JSHeapUsedSize"), total: value("JSHeapTotalSize") };
  };
  const before = await heap();
  await cdp.send("HeapProfiler.collectGarbage");
  const after = await heap();
  printHeading(`JavaScript heap after the tour, aim under ${AIM_HEAP_MB} MB`);
  printFigure("  used", before.used, AIM_HEAP_MB, null, [`total ${before.total.toFixed(1)} MB`], "MB");
  printFigure("  used after garbage collection", after.used, AIM_HEAP_MB, null, [`total ${after.total.toFixed(1)} MB`],
    "MB");
}

async function main() {
  const started = performance.now();
  const program = await startProgram({
    prepare: seededClub({ members: size.members, checkins: size.checkins, payments: size.payments }),
  });
  console.log(program.prepared.trim());
  console.log(`program ready ${((performance.now() - started) / 1000).toFixed(1)} s after the start of the seeding`);
  const api = clubApi(program.url);
  const { members: newest } = await api.get("/api/members?sort=newest&limit=1");
  const surname = newest[0].full_name.split(" ").at(-1);
  const { members: active } = await api.get("/api/members?status=Active&sort=number&offset=1000&limit=5");
  const browser = await openBrowser(program.url);
  const { page } = browser;
  page.setDefaultTimeout(LIMIT_MS);
  try {
    await browser.context.addInitScript(installPageProbe);
    console.log("\nChromium headless, window 1366 x 768");
    await measureDashboardLoad(page);
    await measureScreens(page);
    await measureSearch(page, [
      ["surname", surname],
      ["full name", newest[0].full_name],
      ["member number", active[0].member_no],
      ["phone", active[1].phone.slice(0, 7)],
    ]);
    await measureCheckins(page, active.slice(0, 5), surname);
    await measureHeap(page);
    // The probe, added after the browser started, is offered to the report preview's sandboxed frame too,
    // which refuses it out loud; that refusal is the bench's own.
    const sandboxRefusal = "Blocked script execution in 'about:srcdoc'";
    const problems = browser.problems.filter((problem) => !problem.includes(sandboxRefusal));
    if (problems.length) console.log(`\npage problems:\n  ${problems.join("\n  ")}`);
  } finally {
    await browser.close();
    await program.stop();
  }
}

await main();
