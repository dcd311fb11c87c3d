// The audit trail screen: open to everyone while staff access is off; with it on, the accounts that see the
// money read who registered and corrected a member (the signed-in name, not "Front desk"), newest first,
// narrowed by words and dates and paged; the cashier neither sees it in the menu nor opens it by address,
// and on a member's profile may take the photo but not correct the details.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";
import { captureSmallPhone } from "./support/small_phone.mjs";
import { signInAt, turnStaffAccessOn } from "./support/staff.mjs";

const MANAGER = { name: "Grace Wanjiru", username: "grace", roleId: "manager", pin: "2580" };
const CASHIER = { name: "Peter Otieno", username: "peter", roleId: "cashier", pin: "5678" };
const ACCOUNTANT = { name: "Juma Otieno", username: "juma", roleId: "accountant", pin: "2468" };
const label = (account) => `${account.name} (${account.username})`;
// Enough saved plans for a second page of the trail.
const PLANS = 55;

describe("audit trail", () => {
  const desk = withSession({
    seed: async (api) => {
      for (let n = 1; n <= PLANS; n += 1) {
        await api.post("/api/plan", { name: `Plan ${n}`, category: "Membership", duration_days: 30, price: 1000 + n });
      }
    },
  });

  const page = () => desk.page;
  const menu = () => page().getByRole("navigation", { name: "Screens" });
  const table = () => page().getByRole("table", { name: "Audit trail" });
  const rows = () => table().locator("tbody tr");
  const pagerText = () => page().locator(".pager p").innerText();
  const search = () => page().getByRole("search", { name: "Filter the audit trail" });
  const signOut = async () => {
    await page().locator("header.topbar").getByRole("button", { name: "Sign out" }).click();
    await page().getByRole("form", { name: "Staff sign-in" }).waitFor();
  };

  it("is open to everyone while staff access is off, newest first and paged", async () => {
    await desk.openScreen("Audit trail", "audit");
    await table().getByText(`Plan ${PLANS}`).first().waitFor();
    assert.match(await rows().first().innerText(), new RegExp(`Plan ${PLANS}\\b`), "newest first");
    assert.match(await rows().first().innerText(), /Front desk/);
    assert.equal(await rows().count(), 50);
    assert.match(await pagerText(), new RegExp(`^Showing 1–50 of \\d+ entries\\.$`));
    await page().getByRole("button", { name: "Next page" }).click();
    await page().waitForFunction(() => /^Showing 51–/.test(document.querySelector(".pager p")?.textContent ?? ""));
    await page().waitForFunction(() => {
      const oldest = document.querySelector('table[aria-label="Audit trail"] tbody tr:last-child');
      return /\bPlan 1\b/.test(oldest?.textContent ?? "");
    });
  });

  it("names the signed-in manager for a registration and a correction, with the old and new phone", async () => {
    await turnStaffAccessOn(desk.api, [MANAGER, CASHIER, ACCOUNTANT]);
    await page().reload();
    await signInAt(page(), label(MANAGER), MANAGER.pin);
    await menu().getByRole("link", { name: "Audit trail" }).waitFor();

    await desk.openScreen("Members", "members");
    await page().getByRole("button", { name: "Register member" }).click();
    const register = page().getByRole("form", { name: "Register a member" });
    await register.getByLabel("Full name").fill("Baraka Ochieng");
    await register.getByLabel("Phone").fill("0700 111 222");
    await register.getByRole("button", { name: "Register and take payment" }).click();
    const registered = page().getByRole("dialog", { name: "Member registered" });
    await registered.getByText("GF-1001").first().waitFor();
    await registered.getByRole("button", { name: "Close" }).click();

    await page().getByRole("button", { name: "Profile of Baraka Ochieng" }).click();
    const profile = page().getByRole("dialog", { name: "Member profile" });
    await profile.getByRole("button", { name: "Edit details" }).click();
    const edit = profile.getByRole("form", { name: "Edit member details" });
    await edit.getByLabel("Phone").fill("0700 999 888");
    await edit.getByRole("button", { name: "Save details" }).click();
    await edit.waitFor({ state: "detached" });
    await page().keyboard.press("Escape");
    await profile.waitFor({ state: "detached" });

    await desk.openScreen("Audit trail", "audit");
    await search().getByLabel("Search").fill("Baraka");
    await page().waitForFunction(
      () => document.querySelectorAll('table[aria-label="Audit trail"] tbody tr').length === 2,
    );
    const [correction, registration] = await rows().allInnerTexts();
    assert.match(correction, /Grace Wanjiru/);
    assert.match(correction, /0700 111 222/);
    assert.match(correction, /0700 999 888/);
    assert.match(registration, /Grace Wanjiru/);
    assert.match(registration, /GF-1001/);
    const { phoneOverflow } = await captureBothSizes(page(), "audit-trail");
    assert.equal(phoneOverflow, 0, "the audit trail is wider than the phone screen");
    assert.equal(await captureSmallPhone(page(), "audit-trail"), 0, "the audit trail is wider than a 375 px phone");
  });

  it("narrows by dates", async () => {
    const today = await page().evaluate(() => {
      const date = new Date();
      const pad = (n) => String(n).padStart(2, "0");
      return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
    });
    await search().getByLabel("From").fill("2020-01-01");
    await search().getByLabel("To").fill("2020-12-31");
    await table().getByText("Nothing recorded matches these dates and words.").waitFor();
    await search().getByLabel("To").fill(today);
    await page().waitForFunction(
      () => document.querySelectorAll('table[aria-label="Audit trail"] tbody tr').length === 2,
    );
  });

  const profileActions = async () => {
    await desk.openScreen("Members", "members");
    await page().getByRole("button", { name: "Profile of Baraka Ochieng" }).click();
    const profile = page().getByRole("dialog", { name: "Member profile" });
    await profile.getByText("GF-1001", { exact: true }).waitFor();
    const offered = [];
    for (const name of ["Take photo", "Edit details"]) {
      if ((await profile.getByRole("button", { name }).count()) > 0) offered.push(name);
    }
    await page().keyboard.press("Escape");
    await profile.waitFor({ state: "detached" });
    return offered;
  };

  for (const [account, sees] of [
    [CASHIER, false],
    [ACCOUNTANT, true],
  ]) {
    it(`${sees ? "lists" : "keeps out"} the audit trail for the ${account.roleId}`, async () => {
      await signOut();
      await signInAt(page(), label(account), account.pin);
      await menu().getByRole("link", { name: "Dashboard" }).waitFor();
      assert.equal(await menu().getByRole("link", { name: "Audit trail" }).count(), sees ? 1 : 0);
      await page().evaluate(() => {
        window.location.hash = "#/audit";
      });
      if (sees) {
        await table().getByText("Baraka Ochieng").first().waitFor();
      } else {
        await page().locator("main").getByText("This action is restricted by your administrator.").waitFor();
        assert.equal(await table().count(), 0);
        assert.deepEqual(await profileActions(), ["Take photo"], "the cashier takes photos but corrects nothing");
      }
    });
  }
});
