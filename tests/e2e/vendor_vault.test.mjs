// The remote vault on the real zevaro-vendor: a club backs up with an upload to the vault under its account
// e-mail and backup password and sees the copy in the Remote Cloud card; a fresh club program on another app
// folder, told the same e-mail and password, finds that copy (and none under another password), restores it
// with every member coming back, and deletes it from the vault.
import assert from "node:assert/strict";
import { readdirSync, readFileSync, statSync } from "node:fs";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { captureBothSizes } from "./support/screenshots.mjs";
import { seedClub } from "./support/seed.mjs";
import { startSession, withSession } from "./support/session.mjs";
import { startVendorService } from "./support/vendor_service.mjs";

const PASSWORD = "Serengeti-4417";
const EMAIL = "Owner@Kilele-Fitness.test";
const SEEDED = ["Achieng Otieno", "Brian Kamau", "Cynthia Njeri", "Daniel Kiprop", "Esther Wambui"];
const RESTORED = /^Backup \(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\) restored safely!$/;
const EMPTY_VAULT = "The vault holds no copies for this e-mail and password.";

const memberNames = async (api) => (await api.get("/api/members?limit=100")).members.map((member) => member.full_name);

function filesUnder(folder) {
  return readdirSync(folder, { recursive: true })
    .map((name) => path.join(folder, name))
    .filter((file) => statSync(file).isFile());
}

async function openBackups(session) {
  await session.openScreen("Suite", "suite");
  await session.page.getByRole("navigation", { name: "Suite pages" }).getByRole("link", { name: "Backups" }).click();
  await session.page.getByRole("heading", { name: "Saved backups" }).waitFor();
}

const vaultCard = (session) => session.page.getByRole("region", { name: "Remote Cloud" });

async function showVaultCopies(session, email, password) {
  const account = vaultCard(session).getByRole("form", { name: "Remote Cloud account" });
  await account.getByLabel("Remote Cloud e-mail").fill(email);
  await account.getByLabel("Backup password").fill(password);
  const answered = session.page.waitForResponse((response) =>
    response.url().endsWith("/api/zevaro/backup/cloud/status"),
  );
  await account.getByRole("button", { name: "Show vault copies" }).click();
  await answered;
  return vaultCard(session).getByRole("table", { name: "Remote Cloud copies" });
}

describe("remote vault on the vendor service", () => {
  let vendor;
  let fileName;
  before(async () => {
    vendor = await startVendorService();
  });
  after(() => vendor?.stop());

  const vaultEnv = () => ({ ZEVARO_VAULT_BASE: vendor.url });
  const desk = withSession({ seed: seedClub, env: vaultEnv });

  it("uploads a backup to the vendor's vault under the club's e-mail and lists the copy", async () => {
    await openBackups(desk);
    const settings = desk.page.getByRole("form", { name: "Backup settings" });
    await settings.getByRole("group", { name: "Backup password" }).getByLabel("Backup password").fill(PASSWORD);
    await settings.getByLabel("Remote Cloud e-mail").fill(EMAIL);
    await settings.getByRole("button", { name: "Save backup settings" }).click();
    await desk.page.getByText("Backup settings saved.").first().waitFor();

    const backUpNow = desk.page.getByRole("form", { name: "Back up now" });
    await backUpNow.getByLabel("Upload to Remote Cloud with this backup").check();
    const reply = desk.page.waitForResponse((response) => response.url().endsWith("/api/zevaro/backup/run-now"));
    await backUpNow.getByRole("button", { name: "Back up now" }).click();
    const outcome = await (await reply).json();
    assert.equal(outcome.cloudSaved, true, outcome.message);
    assert.equal(outcome.message, `Backup saved safely to Device & Remote Cloud (${outcome.fileName}).`);
    fileName = outcome.fileName;

    // The service keeps the backup as the club locked it, and never the password.
    const everything = filesUnder(vendor.dataDir).map((file) => readFileSync(file, "latin1")).join("\n");
    assert.ok(!everything.includes(PASSWORD), "the vendor holds the backup password");
    const copiesKept = filesUnder(path.join(vendor.dataDir, "vault"));
    assert.equal(copiesKept.length, 1);
    const kept = Buffer.from(readFileSync(copiesKept[0], "utf8"), "base64").toString("latin1");
    assert.match(kept, /^ZVRBKP1\|/, "the vault's copy is not the sealed backup");
    assert.ok(!kept.includes(SEEDED[0]), "the vault's copy shows a member's name");

    // The password box stays blank: the saved one is used.
    const copies = await showVaultCopies(desk, EMAIL, "");
    const rows = copies.getByRole("row");
    await rows.nth(1).waitFor();
    assert.equal(await rows.count(), 2, "a header and the one copy");
    assert.match(await rows.nth(1).innerText(), new RegExp(fileName.replace(/\./g, "\\.")));
    assert.match(await rows.nth(1).innerText(), /\d{4}-\d\d-\d\d \d\d:\d\d:\d\d/);
    // The copy on this PC and the one in the vault: the same backup, so the same size (the third column).
    const bothCopies = desk.page.getByRole("row", { name: new RegExp(fileName.replace(/\./g, "\\.")) });
    assert.equal(await bothCopies.count(), 2);
    const [localSize, vaultSize] = await Promise.all(
      [0, 1].map((at) => bothCopies.nth(at).getByRole("cell").nth(2).innerText()),
    );
    assert.equal(vaultSize, localSize, "the vault lists another size than the backup's own");
    const { phoneOverflow } = await captureBothSizes(desk.page, "vendor-vault-listed");
    assert.equal(phoneOverflow, 0, "the Remote Cloud card is wider than the phone screen");
  });

  it("restores the copy into a fresh club program told the same e-mail and password, then deletes it", async () => {
    const fresh = await startSession({ env: vaultEnv });
    try {
      assert.deepEqual(await memberNames(fresh.api), []);
      await openBackups(fresh);

      // The vault knows the club by e-mail and password together: another password finds nothing.
      let copies = await showVaultCopies(fresh, EMAIL.toLowerCase(), "not-the-password");
      await copies.getByText(EMPTY_VAULT).waitFor();

      copies = await showVaultCopies(fresh, EMAIL.toLowerCase(), PASSWORD);
      await copies.getByRole("button", { name: `Restore ${fileName} from Remote Cloud` }).click();
      const dialog = fresh.page.getByRole("dialog", { name: "Restore a backup" });
      await dialog.getByRole("button", { name: "Replace with this backup" }).click();
      await fresh.page.getByRole("status").getByText(RESTORED).first().waitFor();
      await dialog.waitFor({ state: "detached" });
      assert.deepEqual((await memberNames(fresh.api)).sort(), SEEDED);
      await captureBothSizes(fresh.page, "vendor-vault-restored");

      await copies.getByRole("button", { name: `Delete ${fileName} from Remote Cloud` }).click();
      const confirm = fresh.page.getByRole("dialog", { name: "Delete a Remote Cloud copy" });
      await confirm.getByRole("button", { name: "Delete from Remote Cloud" }).click();
      await vaultCard(fresh).getByText(`${fileName} was deleted from Remote Cloud.`).waitFor();
      await copies.getByText(EMPTY_VAULT).waitFor();
      assert.deepEqual(filesUnder(path.join(vendor.dataDir, "vault")), [], "the deleted copy stayed on the vendor");
      assert.deepEqual(fresh.problems, []);
    } finally {
      await fresh.close();
    }

    // Gone for the club that made it, too.
    const copies = await showVaultCopies(desk, EMAIL, "");
    await copies.getByText(EMPTY_VAULT).waitFor();
  });
});
