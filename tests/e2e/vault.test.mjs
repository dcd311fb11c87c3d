// The Remote Cloud card of the Backups page against a stand-in vault: backups sent there with Back up now,
// the vault's copies listed, one restored into the desk (bringing back a member deleted since) and one
// deleted from the vault, each only once confirmed.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, describe, it } from "node:test";
import { databaseIn } from "./support/large_club.mjs";
import { startFakeVault } from "./support/fake_vault.mjs";
import { captureBothSizes } from "./support/screenshots.mjs";
import { seedClub } from "./support/seed.mjs";
import { withSession } from "./support/session.mjs";

const PASSWORD = "Serengeti-4417";
const DELETED = "Cynthia Njeri";
const RESTORED = /^Backup \(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\) restored safely!$/;

const deleteMember = (desk, name) =>
  execFileSync(
    "sqlite3",
    ["-cmd", ".timeout 5000", databaseIn(desk.program.appDir), `DELETE FROM members WHERE full_name = '${name}';`],
    { encoding: "utf8" },
  );

const memberNames = async (desk) =>
  (await desk.api.get("/api/members?limit=100")).members.map((member) => member.full_name);

describe("remote cloud vault", () => {
  let vault;
  before(async () => {
    vault = await startFakeVault();
  });
  after(() => vault?.close());
  const desk = withSession({
    seed: seedClub,
    env: () => ({ ZEVARO_URL_MAP: `https://api.zevarocode.com=${vault.url}`, NO_PROXY: "*" }),
  });
  const page = () => desk.page;
  const card = () => page().getByRole("region", { name: "Remote Cloud" });
  const copiesTable = () => card().getByRole("table", { name: "Remote Cloud copies" });
  const made = [];

  const backUpToCloud = async () => {
    const form = page().getByRole("form", { name: "Back up now" });
    const password = form.getByLabel("Backup password");
    if (await password.count()) await password.fill(PASSWORD);
    await form.getByLabel("Upload to Remote Cloud with this backup").check();
    const reply = page().waitForResponse((response) => response.url().endsWith("/api/zevaro/backup/run-now"));
    await form.getByRole("button", { name: "Back up now" }).click();
    const outcome = await (await reply).json();
    assert.equal(outcome.cloudSaved, true, outcome.message);
    assert.equal(outcome.message, `Backup saved safely to Device & Remote Cloud (${outcome.fileName}).`);
    made.push(outcome.fileName);
  };

  it("sends backups to the vault and lists its copies with their device, size and date", async () => {
    await desk.openScreen("Suite", "suite");
    await page().getByRole("navigation", { name: "Suite pages" }).getByRole("link", { name: "Backups" }).click();
    await page().getByRole("heading", { name: "Saved backups" }).waitFor();

    await backUpToCloud();
    // Backup names carry the second; the second copy must not share the first one's.
    await new Promise((resolve) => setTimeout(resolve, 1100));
    deleteMember(desk, DELETED);
    await backUpToCloud();
    assert.equal(vault.copies.length, 2);
    assert.ok(vault.requests.every((request) => !JSON.stringify(request.body).includes(PASSWORD)));

    await card().getByRole("button", { name: "Show vault copies" }).click();
    const rows = copiesTable().getByRole("row");
    await rows.nth(2).waitFor();
    assert.equal(await rows.count(), 3, "a header and the two copies");
    // Newest first.
    assert.match(await rows.nth(1).innerText(), new RegExp(made[1].replace(/\./g, "\\.")));
    assert.match(await rows.nth(2).innerText(), new RegExp(made[0].replace(/\./g, "\\.")));
    assert.match(await rows.nth(2).innerText(), /2026-01-05 09:01:00/);
    assert.match(await rows.nth(2).innerText(), /KB|MB|bytes|B/);

    const { phoneOverflow } = await captureBothSizes(page(), "suite-backups-remote-cloud");
    assert.equal(phoneOverflow, 0, "the Remote Cloud card is wider than the phone screen");
  });

  it("restores the older copy once confirmed, and the deleted member is back", async () => {
    assert.ok(!(await memberNames(desk)).includes(DELETED));
    await copiesTable().getByRole("button", { name: `Restore ${made[0]} from Remote Cloud` }).click();
    const dialog = page().getByRole("dialog", { name: "Restore a backup" });
    assert.match(await dialog.getByRole("status").innerText(), new RegExp(made[0].replace(/\./g, "\\.")));
    await dialog.getByRole("button", { name: "Replace with this backup" }).click();
    await page().getByRole("status").getByText(RESTORED).first().waitFor();
    await dialog.waitFor({ state: "detached" });
    assert.ok((await memberNames(desk)).includes(DELETED), "the restored copy did not bring the member back");
    assert.equal(vault.requests.filter((request) => request.call.startsWith("download/")).length, 1);
  });

  it("deletes a copy from the vault only once confirmed", async () => {
    await card().getByRole("button", { name: "Show vault copies" }).click();
    const deleteButton = copiesTable().getByRole("button", { name: `Delete ${made[1]} from Remote Cloud` });
    await deleteButton.click();
    const confirm = page().getByRole("dialog", { name: "Delete a Remote Cloud copy" });
    await confirm.getByRole("button", { name: "Cancel" }).click();
    await confirm.waitFor({ state: "detached" });
    assert.equal(vault.copies.length, 2, "a cancelled delete deleted");

    await deleteButton.click();
    await confirm.getByRole("button", { name: "Delete from Remote Cloud" }).click();
    await card().getByText(`${made[1]} was deleted from Remote Cloud.`).waitFor();
    await copiesTable().getByRole("button", { name: `Delete ${made[1]} from Remote Cloud` }).waitFor({ state: "detached" });
    assert.deepEqual(
      vault.copies.map((copy) => copy.filename),
      [made[0]],
    );
    await captureBothSizes(page(), "suite-backups-remote-cloud-deleted");
  });
});
