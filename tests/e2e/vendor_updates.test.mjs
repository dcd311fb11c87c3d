// Updates from the real zevaro-vendor: a release published in the service's releases folder after the club
// program started is found by "Check for updates" in Settings, downloaded from the address the manifest
// gives (the service's https public address, mapped to its loopback port), checked against its digest and
// staged, and the update banner shows it. The program runs from a copy of the executable in a temporary
// folder, since the staged update replaces the executable when the program stops.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { captureBothSizes } from "./support/screenshots.mjs";
import { runProgramFromCopy } from "./support/program_copy.mjs";
import { withSession } from "./support/session.mjs";
import { startVendorService } from "./support/vendor_service.mjs";
import { infoOf, waitUntil } from "./support/wait_until.mjs";

const PUBLIC_URL = "https://vendor.test";
const VERSION = "9.9.9";
// What the staged script starts after the swap when the test's program stops: a new version that does nothing.
const NEW_PROGRAM = "#!/bin/sh\nexit 0\n";
const NOTES = "Team room shows renewals.\nBackups upload faster.";

describe("updates from the vendor service", () => {
  let vendor;
  let releasesDir;
  let programCopy;
  before(async () => {
    releasesDir = mkdtempSync(path.join(tmpdir(), "zevaro-e2e-releases-"));
    vendor = await startVendorService({ releasesDir, publicUrl: PUBLIC_URL });
    programCopy = runProgramFromCopy();
  });
  after(async () => {
    programCopy?.restore();
    await vendor?.stop();
    rmSync(releasesDir, { recursive: true, force: true });
  });

  const desk = withSession({
    env: () => ({ ZEVARO_API_BASE: vendor.url, ZEVARO_URL_MAP: `${PUBLIC_URL}=${vendor.url}` }),
  });
  const page = () => desk.page;
  const card = () => page().getByRole("region", { name: "Software version" });
  const banner = () => page().getByRole("status", { name: "Update ready" });

  function publishRelease() {
    const folder = path.join(releasesDir, VERSION, "linux-x64");
    mkdirSync(folder, { recursive: true });
    writeFileSync(path.join(folder, "zevaro-fit"), NEW_PROGRAM, { mode: 0o755 });
    writeFileSync(path.join(releasesDir, VERSION, "notes.txt"), `${NOTES}\n`);
  }

  it("finds a release published after start-up, verifies and stages it, and shows the banner", async () => {
    await desk.openScreen("Settings", "settings");
    await card().getByText("v1.2.0").waitFor();
    // The start-up check asked a service with nothing published yet.
    await waitUntil("the start-up check", async () => (await infoOf(desk.program.url)).update?.status === "up_to_date");
    assert.equal(await banner().count(), 0);

    publishRelease();
    await card().getByRole("button", { name: "Check for updates" }).click();
    await card().getByText("Checking zevarocode.com for latest updates in background...").waitFor();
    await banner().getByText(`Update v${VERSION} ready`).waitFor({ timeout: 60_000 });
    await card().getByText("An update is ready: restart to install it.").waitFor();
    assert.equal((await infoOf(desk.program.url)).update.status, "ready_to_restart");

    const updates = path.join(desk.program.appDir, "updates");
    assert.equal(readFileSync(path.join(updates, `zevaro-gym-fit_${VERSION}_linux-x64.bin`), "utf8"), NEW_PROGRAM);
    assert.ok(existsSync(path.join(updates, "apply_update.sh")), "no staged update script");

    await banner().getByText("Release notes").click();
    await banner().getByText("Backups upload faster.").waitFor();
    await banner().getByRole("button", { name: "Restart to update" }).waitFor();
    const { phoneOverflow } = await captureBothSizes(page(), "vendor-update-staged");
    assert.ok(phoneOverflow <= 1, `the banner is wider than a phone by ${phoneOverflow}px`);
  });
});
