// The Backups page of the Suite screen: a backup made from the page (listed, downloadable, its password kept
// sealed on disk), restores that bring back a member deleted after the backup (from the saved list and from
// an uploaded file, each only once the warning is confirmed), a wrong password that the server refuses with
// nothing changed, and the page as staff without the Settings permission see it.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, describe, it } from "node:test";
import { databaseIn } from "./support/large_club.mjs";
import { captureBothSizes } from "./support/screenshots.mjs";
import { seedClub } from "./support/seed.mjs";
import { withSession } from "./support/session.mjs";
import { captureSmallPhone } from "./support/small_phone.mjs";
import { signInAt, turnStaffAccessOn } from "./support/staff.mjs";

const PASSWORD = "Kilimanjaro-5895";
const DELETED = "Cynthia Njeri";
const BACKUP_NAME = /^[a-z0-9-]+_\d{8}_\d{6}\.zvrbkp$/;
const RESTORED = /^Backup \(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\) restored safely!$/;
const WRONG_PASSWORD = "Incorrect backup password or damaged backup file.";

async function openBackupsPage(desk) {
  await desk.openScreen("Suite", "suite");
  await desk.page.getByRole("navigation", { name: "Suite pages" }).getByRole("link", { name: "Backups" }).click();
  await desk.page.getByRole("heading", { name: "Saved backups" }).waitFor();
}

// The club has no route that deletes a member, so the test removes one the way a mistake in the database
// would, behind the program's back.
const sqlite = (desk, ...args) =>
  execFileSync("sqlite3", ["-cmd", ".timeout 5000", databaseIn(desk.program.appDir), ...args], { encoding: "utf8" });

const deleteMember = (desk, name) => sqlite(desk, `DELETE FROM members WHERE full_name = '${name}';`);

// Every row of every table, so a refused restore can be shown to have changed nothing at all.
const databaseDigest = (desk) => createHash("sha256").update(sqlite(desk, ".dump")).digest("hex");

const memberNames = async (desk) =>
  (await desk.api.get("/api/members?limit=100")).members.map((member) => member.full_name).sort();

describe("backups", () => {
  const desk = withSession({ seed: seedClub });
  const page = () => desk.page;
  const saved = () => page().getByRole("table", { name: "Saved backups" });
  const restoreDialog = () => page().getByRole("dialog", { name: "Restore a backup" });
  const downloads = mkdtempSync(path.join(tmpdir(), "zevaro-backup-downloads-"));
  after(() => rmSync(downloads, { recursive: true, force: true }));
  let backup;
  let downloaded;

  const allMembersShown = () => page().locator(".kpi", { hasText: "All members" }).locator(".kpi-value");

  it("makes a backup from the page, lists it, downloads its bytes and keeps the password sealed on disk", async () => {
    await openBackupsPage(desk);
    await saved().getByText("No backups saved yet: make the first one with Back up now.").waitFor();
    const backUpNow = page().getByRole("form", { name: "Back up now" });
    await backUpNow.getByLabel("Backup password").fill(PASSWORD);
    const reply = page().waitForResponse((response) => response.url().endsWith("/api/zevaro/backup/run-now"));
    await backUpNow.getByRole("button", { name: "Back up now" }).click();
    const made = await (await reply).json();
    assert.equal(made.status, "ok", made.message);
    assert.match(made.fileName, BACKUP_NAME);

    const row = saved().getByRole("row", { name: new RegExp(made.fileName.replace(/\./g, "\\.")) });
    await row.waitFor();
    assert.match(await row.innerText(), /On This Device/);
    const status = page().getByRole("region", { name: "Backup status" });
    await status.getByText(`Backup saved safely on this device (${made.fileName}).`, { exact: true }).waitFor();
    await status.getByText("Saved", { exact: true }).waitFor();
    // The password is stored now: the next backup does not ask for it.
    assert.equal(await backUpNow.getByLabel("Backup password").count(), 0);
    await page()
      .getByRole("group", { name: "Backup password" })
      .getByText(/Configured/)
      .waitFor();

    const configText = readFileSync(path.join(desk.program.appDir, "data", "zevaro_backup_config.json"), "utf8");
    assert.ok(!configText.includes(PASSWORD), "the backup password is on disk in clear");
    assert.notEqual(JSON.parse(configText).passphrase ?? "", "", "the password was not kept");

    ({ backups: [backup] } = await desk.api.get("/api/zevaro/backup/status"));
    assert.equal(backup.fileName, made.fileName);
    assert.equal(backup.matchesApp, true);
    assert.equal(statSync(backup.fullPath).size, made.sizeBytes);

    const download = page().waitForEvent("download");
    await row.getByRole("button", { name: `Download ${backup.fileName} (On This Device)` }).click();
    const file = await download;
    assert.equal(file.suggestedFilename(), backup.fileName);
    downloaded = path.join(downloads, backup.fileName);
    await file.saveAs(downloaded);
    assert.deepEqual(readFileSync(downloaded), readFileSync(backup.fullPath), "the download is not the saved file");

    const { phoneOverflow } = await captureBothSizes(page(), "suite-backups");
    assert.equal(phoneOverflow, 0, "the backups page is wider than the phone screen");
    assert.equal(await captureSmallPhone(page(), "suite-backups"), 0);
  });

  it("restores a saved backup from the list once its warning is confirmed, and the desk shows the member again", async () => {
    deleteMember(desk, DELETED);
    await desk.openScreen("Dashboard", "dashboard");
    await page().locator("header.topbar").getByRole("button", { name: "Reload club data" }).click();
    assert.ok(!(await memberNames(desk)).includes(DELETED));
    await allMembersShown().filter({ hasText: /^4$/ }).waitFor();

    await openBackupsPage(desk);
    const restoreButton = saved().getByRole("button", { name: `Restore ${backup.fileName} (On This Device)` });
    await restoreButton.click();
    const warning = await restoreDialog().getByRole("status").innerText();
    for (const named of [backup.fileName, "members", "payments", "check-ins", "staff accounts", "lost"]) {
      assert.ok(warning.includes(named), `the warning does not name ${named}: ${warning}`);
    }
    assert.equal(await captureSmallPhone(page(), "suite-backups-restore-dialog"), 0);
    await restoreDialog().getByRole("button", { name: "Cancel" }).click();
    await restoreDialog().waitFor({ state: "detached" });
    assert.ok(!(await memberNames(desk)).includes(DELETED), "a cancelled restore restored");

    // Without a typed password the stored one unlocks the backup.
    await restoreButton.click();
    await restoreDialog().getByRole("button", { name: "Replace with this backup" }).click();
    await restoreDialog().waitFor({ state: "detached" });
    await page().getByRole("status").getByText(RESTORED).first().waitFor();
    assert.ok((await memberNames(desk)).includes(DELETED), "the deleted member is not back");

    // The desk loaded the club again after the restore: its figures count the member without a reload.
    await desk.openScreen("Dashboard", "dashboard");
    await allMembersShown().filter({ hasText: /^5$/ }).waitFor();
    await desk.openScreen("Members", "members");
    await page().getByRole("table", { name: "Members" }).getByText(DELETED).waitFor();
  });

  it("refuses a wrong password with the server's message, in place, and changes nothing", async () => {
    deleteMember(desk, DELETED);
    const namesBefore = await memberNames(desk);
    const digestBefore = databaseDigest(desk);

    await openBackupsPage(desk);
    await saved().getByRole("button", { name: `Restore ${backup.fileName} (On This Device)` }).click();
    await restoreDialog().getByLabel("Backup password").fill("not-the-password");
    await restoreDialog().getByRole("button", { name: "Replace with this backup" }).click();
    await restoreDialog().getByRole("alert").getByText(WRONG_PASSWORD, { exact: true }).waitFor();
    await captureBothSizes(page(), "suite-backups-wrong-password");

    assert.deepEqual(await memberNames(desk), namesBefore);
    assert.equal(databaseDigest(desk), digestBefore, "a refused restore changed the database");
    await restoreDialog().getByRole("button", { name: "Cancel" }).click();
    await restoreDialog().waitFor({ state: "detached" });
  });

  it("restores an uploaded backup file with the password typed for it", async () => {
    assert.ok(!(await memberNames(desk)).includes(DELETED));
    const fromFile = page().getByRole("form", { name: "Restore from a file" });
    const restoreFile = fromFile.getByRole("button", { name: "Restore from this file…" });
    assert.equal(await restoreFile.isDisabled(), true, "a restore offered before a file is chosen");
    await fromFile.getByLabel("Backup file").setInputFiles(downloaded);
    await restoreFile.click();
    assert.match(await restoreDialog().getByRole("status").innerText(), new RegExp(backup.fileName.replace(/\./g, "\\.")));
    await restoreDialog().getByLabel("Backup password").fill(PASSWORD);
    await restoreDialog().getByRole("button", { name: "Replace with this backup" }).click();
    await restoreDialog().waitFor({ state: "detached" });
    await page().getByRole("status").getByText(RESTORED).first().waitFor();
    assert.ok((await memberNames(desk)).includes(DELETED), "the deleted member is not back");
  });

  it("saves the settings, refusing a password too short to back up with, and then backs up to both folders", async () => {
    const settings = page().getByRole("form", { name: "Backup settings" });
    const configFile = path.join(desk.program.appDir, "data", "zevaro_backup_config.json");
    const secondFolder = path.join(desk.program.appDir, "shared-drive");
    const newPassword = "Serengeti-2041";
    await settings.getByLabel("Automatic backups").check();
    await settings.getByLabel("How often").selectOption("hourly");
    await settings.getByLabel("Backups kept in each folder").fill("12");
    await settings.getByRole("textbox", { name: "Second folder", exact: true }).fill(secondFolder);
    await settings.getByRole("button", { name: "Replace Backup password" }).click();
    await settings.getByRole("group", { name: "Backup password" }).getByLabel("Backup password").fill("abc");
    const storedBefore = readFileSync(configFile, "utf8");
    await settings.getByRole("button", { name: "Save backup settings" }).click();
    await settings.getByRole("alert").getByText("Enter a backup password of at least 4 characters.", { exact: true }).waitFor();
    assert.equal(readFileSync(configFile, "utf8"), storedBefore, "a refused save changed the settings");

    await settings.getByRole("group", { name: "Backup password" }).getByLabel("Backup password").fill(newPassword);
    await settings.getByRole("button", { name: "Save backup settings" }).click();
    await page().getByText("Backup settings saved.").first().waitFor();
    const status = page().getByRole("region", { name: "Backup status" });
    await status.getByText("On, every hour").waitFor();
    assert.match(await status.innerText(), /Next backup\s+\d{4}-\d\d-\d\d \d\d:\d\d:\d\d/i);
    // The form starts again from what the server kept, the password hidden.
    assert.equal(await settings.getByLabel("Backups kept in each folder").inputValue(), "12");
    await settings.getByRole("group", { name: "Backup password" }).getByText(/Configured/).waitFor();
    const stored = readFileSync(configFile, "utf8");
    assert.ok(!stored.includes(newPassword), "the new backup password is on disk in clear");
    assert.equal(JSON.parse(stored).networkFolder, secondFolder);
    assert.equal(JSON.parse(stored).keepCount, 12);

    const reply = page().waitForResponse((response) => response.url().endsWith("/api/zevaro/backup/run-now"));
    await page().getByRole("form", { name: "Back up now" }).getByRole("button", { name: "Back up now" }).click();
    const made = await (await reply).json();
    assert.equal(made.networkSaved, true, made.message);
    const copies = saved().getByRole("row", { name: new RegExp(made.fileName.replace(/\./g, "\\.")) });
    await copies.nth(1).waitFor();
    assert.deepEqual((await copies.allInnerTexts()).map((text) => /Your Drive/.test(text)).sort(), [false, true]);

    // The second folder's copy is downloaded from the second folder.
    const download = page().waitForEvent("download");
    await saved().getByRole("button", { name: `Download ${made.fileName} (Your Drive / Shared Folder)` }).click();
    const copy = path.join(downloads, `second-${made.fileName}`);
    await (await download).saveAs(copy);
    assert.deepEqual(readFileSync(copy), readFileSync(path.join(secondFolder, made.fileName)));
  });
});

describe("backups for staff without the Settings permission", () => {
  // The accountant's role grants the Backups page and Export, not Settings.
  const ACCOUNTANT = { name: "Amina Accounts", username: "amina", roleId: "accountant", pin: "2580" };
  const desk = withSession({
    seed: async (api) => {
      await api.post("/api/zevaro/backup/run-now", { passphrase: PASSWORD });
      await turnStaffAccessOn(api, [ACCOUNTANT]);
    },
  });
  const page = () => desk.page;

  it("shows the status, settings and saved backups to download, with nothing to run, restore or change", async () => {
    await signInAt(page(), `${ACCOUNTANT.name} (${ACCOUNTANT.username})`, ACCOUNTANT.pin);
    await openBackupsPage(desk);
    await page().getByText("You can see the backups; making, restoring and changing them needs the Settings permission.").waitFor();
    const row = page().getByRole("table", { name: "Saved backups" }).getByRole("row", { name: /\.zvrbkp/ });
    await row.getByRole("button", { name: /^Download / }).waitFor();
    assert.equal(await row.getByRole("button", { name: /^Restore / }).count(), 0);
    for (const name of ["Back up now", "Save backup settings", "Restore from this file…"]) {
      assert.equal(await page().getByRole("button", { name }).count(), 0, `${name} is offered`);
    }
    assert.equal(await page().getByRole("textbox", { name: "Device folder", exact: true }).isDisabled(), true);
    assert.equal(await page().getByLabel("Automatic backups").isDisabled(), true);
    await captureBothSizes(page(), "suite-backups-read-only");
  });
});
