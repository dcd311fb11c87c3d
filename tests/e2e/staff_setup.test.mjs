// Setting staff access up from the owner's side: every change to a staff account is saved by the account
// form's own button and survives a reload; the PIN the screen asks for beside the switch is the owner's own
// sign-in PIN, and an administrator's PIN approves a save once this desk's session has ended elsewhere; a
// sign-in after a refused load shows the screens at once.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";
import { OWNER, auditEntry, signInAt, staffConfigAsOwner } from "./support/staff.mjs";

describe("staff setup", () => {
  const desk = withSession({});
  const page = () => desk.page;
  const accessForm = () => page().getByRole("form", { name: "Staff access" });
  const usersTable = () => page().getByRole("table", { name: "Staff users" });
  const signInForm = () => page().getByRole("form", { name: "Staff sign-in" });
  const syncText = () => page().locator("header.topbar .sync-text");

  const fillUser = async (form, { name, username, role, pin }) => {
    if (name) await form.getByLabel("Name", { exact: true }).fill(name);
    if (username) await form.getByLabel("Username").fill(username);
    if (role) await form.getByRole("combobox", { name: /^Role/ }).selectOption({ label: role });
    if (pin) await form.getByLabel(/PIN/).fill(pin);
  };

  const userChanges = [
    {
      change: "a new user",
      open: () => page().getByRole("button", { name: "Add user" }).click(),
      form: "New staff user",
      fields: { name: "Wanjiru Mwangi", username: "wanjiru", role: "Cashier / Front Desk", pin: "5678" },
      role: "Cashier / Front Desk",
    },
    {
      change: "a changed role",
      open: () => page().getByRole("button", { name: "Edit Wanjiru Mwangi" }).click(),
      form: "Edit Wanjiru Mwangi",
      fields: { role: "Read-Only Viewer" },
      role: "Read-Only Viewer",
    },
  ];

  for (const { change, open, form: formName, fields, role } of userChanges) {
    it(`saves ${change} with the account form's own button, so it is still there after a reload`, async () => {
      if ((await page().locator('main[data-screen="staff"]').count()) === 0) {
        await desk.openScreen("Staff & roles", "staff");
      }
      await open();
      const form = page().getByRole("form", { name: formName });
      await fillUser(form, fields);
      await form.locator('button[type="submit"]').click();
      await form.waitFor({ state: "detached" });
      const said = await page().getByRole("status").filter({ hasText: "Wanjiru Mwangi saved." }).count();

      await page().reload();
      const row = usersTable().getByRole("row", { name: /Wanjiru Mwangi/ });
      await row.waitFor();
      assert.match(await row.innerText(), new RegExp(role.replace(/[/]/g, "\\/")));
      assert.doesNotMatch(await row.innerText(), /no PIN/);
      assert.equal(said, 1, "the screen says the account was saved");
    });
  }

  it("turns staff access on with the owner's sign-in PIN typed beside the switch", async () => {
    await accessForm().getByLabel("Staff access on (sign-in with PIN)").check();
    // The only PIN the form asks for is the one the save needs: the owner account's own.
    const pinLabel = accessForm().locator("label.field").filter({ hasText: "PIN" });
    assert.equal(await pinLabel.count(), 1);
    const label = await pinLabel.innerText();
    const { phoneOverflow } = await captureBothSizes(page(), "staff-owner-pin");
    assert.equal(phoneOverflow, 0, "Staff & roles is wider than the phone screen");
    await pinLabel.locator("input").fill(OWNER.pin);
    await accessForm().getByRole("button", { name: "Save staff access" }).click();
    await accessForm().getByText("Staff access saved.").waitFor();
    assert.match(label, /^Sign-in PIN for Admin \/ Owner/);
    await page().locator("header.topbar").getByText("Admin / Owner").waitFor();
  });

  it("asks for an administrator's PIN to approve a save once this desk's session has ended elsewhere", async () => {
    // Another desk (or a restart) ends the session this page still holds.
    const token = await page().evaluate(() => sessionStorage.getItem("zevaro.staffToken"));
    assert.ok(token);
    await fetch(`${desk.program.url}/api/zevaro/rbac/logout`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ token }),
    });

    await page().getByRole("button", { name: "Edit Wanjiru Mwangi" }).click();
    const form = page().getByRole("form", { name: "Edit Wanjiru Mwangi" });
    await fillUser(form, { role: "Cashier / Front Desk" });
    await form.getByRole("button", { name: "Save user" }).click();
    await form
      .getByRole("alert")
      .getByText("Administrator permission or Admin PIN is required to update users and roles.", { exact: true })
      .waitFor();
    const approval = form.getByLabel(/^Approving administrator's PIN/);
    await approval.waitFor();
    assert.equal(await approval.evaluate((input) => input === document.activeElement), true);
    await captureBothSizes(page(), "staff-approval-pin");

    await approval.fill(OWNER.pin);
    await form.getByRole("button", { name: "Save user" }).click();
    await signInForm()
      .getByText("Wanjiru Mwangi saved. This desk's session had ended: sign in to go on.", { exact: true })
      .waitFor();
    const config = await staffConfigAsOwner(desk.program.url);
    assert.equal(config.users.find((user) => user.username === "wanjiru").roleId, "cashier");
    assert.equal(auditEntry(config, "Updated staff user Wanjiru Mwangi (wanjiru)")?.actor, "Admin / Owner");
  });

  it("shows the screens at once after a sign-in on a page whose first load was refused", async () => {
    const refused = page().waitForResponse(
      (response) => new URL(response.url()).pathname === "/api/state" && response.status() === 401,
    );
    await page().reload();
    await refused;
    await signInAt(page(), OWNER.label, OWNER.pin);
    await usersTable().waitFor();
    assert.equal(await page().locator("main .load-error").count(), 0);
    assert.match(await syncText().innerText(), /^Updated /);
  });
});
