// Updates: Settings shows the program's version; "Check for updates" asks the vendor (a fake on 127.0.0.1)
// in the background and says so, and once the check has downloaded a newer version whose digest matches,
// every screen shows the update banner with its release notes. The program runs from a copy of the
// executable in a temporary folder, since the staged update replaces the executable when the program stops.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { sha256, startFakeVendor } from "./support/fake_vendor.mjs";
import { captureBothSizes } from "./support/screenshots.mjs";
import { runProgramFromCopy } from "./support/program_copy.mjs";
import { withSession } from "./support/session.mjs";

const RELEASE_PATH = "/api/suite/zevaro-gym-fit/releases/1.3.0/zevaro-fit";
// What the staged script starts after the swap when the test's program stops: a new version that does nothing.
const NEW_PROGRAM = "#!/bin/sh\nexit 0\n";
const NOTES = "Faster check-in at the desk.\nReceipts show the branch name.";

describe("updates", () => {
  let vendor;
  let programCopy;
  before(async () => {
    vendor = await startFakeVendor();
    programCopy = runProgramFromCopy();
  });
  after(async () => {
    programCopy?.restore();
    await vendor?.close();
  });

  const desk = withSession({
    env: () => ({ ZEVARO_API_BASE: vendor.url, ZEVARO_URL_MAP: `https://vendor.test=${vendor.url}` }),
  });
  const page = () => desk.page;
  const card = () => page().getByRole("region", { name: "Software version" });
  const banner = () => page().getByRole("status", { name: "Update ready" });

  it("shows the version, checks on request and shows the banner once a verified update is staged", async () => {
    await desk.openScreen("Settings", "settings");
    await card().getByText("v1.2.0").waitFor();
    assert.equal(await banner().count(), 0);

    const bytes = Buffer.from(NEW_PROGRAM);
    vendor.setManifest({
      latest_version: "1.3.0",
      release_notes: NOTES,
      binary_update_url: vendor.publish(RELEASE_PATH, bytes),
      binary_sha256: sha256(bytes),
    });
    await card().getByRole("button", { name: "Check for updates" }).click();
    await card().getByText("Checking zevarocode.com for latest updates in background...").waitFor();

    await banner().getByText("Update v1.3.0 ready").waitFor({ timeout: 60_000 });
    await card().getByText("An update is ready: restart to install it.").waitFor();
    assert.ok(vendor.requests.includes(RELEASE_PATH), "the new version was not downloaded");
    const staged = path.join(desk.program.appDir, "updates", "zevaro-gym-fit_1.3.0_linux-x64.bin");
    assert.equal(readFileSync(staged, "utf8"), NEW_PROGRAM);
    assert.ok(existsSync(path.join(desk.program.appDir, "updates", "apply_update.sh")));

    // The notes open on request; the banner stays on other screens.
    await banner().getByText("Release notes").click();
    await banner().getByText("Receipts show the branch name.").waitFor();
    await banner().getByRole("button", { name: "Restart to update" }).waitFor();
    const { phoneOverflow } = await captureBothSizes(page(), "update-banner");
    assert.ok(phoneOverflow <= 1, `the banner is wider than a phone by ${phoneOverflow}px`);
    await desk.openScreen("Dashboard", "dashboard");
    await banner().getByText("Update v1.3.0 ready").waitFor();
  });

  it("leaves a staged update alone on a further check, asking the vendor nothing", async () => {
    vendor.setManifest({ latest_version: "1.2.0", release_notes: "" });
    await desk.openScreen("Settings", "settings");
    // Staged already: the check asks the vendor nothing more and the update stays ready.
    const asked = vendor.requests.length;
    await card().getByRole("button", { name: "Check for updates" }).click();
    await card().getByText("Checking zevarocode.com for latest updates in background...").waitFor();
    await page().waitForFunction(() => !document.querySelector('[aria-busy="true"]'), null, { timeout: 90_000 });
    assert.equal(vendor.requests.length, asked);
    await banner().getByText("Update v1.3.0 ready").waitFor();
  });
});
