// Money on the dashboard follows the account's right to see financial figures: the cashier and the
// read-only viewer see the club's counts without a single money figure, the accountant and the owner see it
// all. (With staff access off everything shows, as the screen tour checks.)
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { captureBothSizes } from "./support/screenshots.mjs";
import { seedClub } from "./support/seed.mjs";
import { withSession } from "./support/session.mjs";
import { OWNER, signInAt, turnStaffAccessOn } from "./support/staff.mjs";

const ACCOUNTS = [
  { name: "Wanjiru Mwangi", username: "wanjiru", roleId: "cashier", pin: "5678", financials: false },
  { name: "Amina Hassan", username: "amina", roleId: "viewer", pin: "1357", financials: false },
  { name: "Juma Otieno", username: "juma", roleId: "accountant", pin: "2468", financials: true },
  { name: "Admin / Owner", username: "admin", roleId: "admin", pin: OWNER.pin, financials: true },
];

const MONEY = /\b[A-Z]{3} -?[\d,]+\.\d{2}\b/;
const MONEY_WORDS = /revenue|payout/i;

describe("dashboard money by account", () => {
  const desk = withSession({
    seed: async (api) => {
      await seedClub(api);
      await turnStaffAccessOn(
        api,
        ACCOUNTS.filter((account) => account.roleId !== "admin").map(({ financials, ...user }) => user),
      );
    },
  });
  const page = () => desk.page;

  for (const { name, username, roleId, pin, financials } of ACCOUNTS) {
    it(`${financials ? "shows" : "hides"} every money figure for the ${roleId} and keeps the counts`, async () => {
      await signInAt(page(), `${name} (${username})`, pin);
      const figures = page().getByRole("region", { name: "Club figures" });
      await figures.waitFor();
      const main = page().locator("main");
      const text = await main.innerText();
      for (const count of ["Active members", "All members", "Check-ins today"]) assert.match(text, new RegExp(count, "i"));
      const charts = await main.locator("canvas").evaluateAll((all) => all.map((c) => c.getAttribute("aria-label")));
      assert.ok(charts.some((label) => /check-ins/i.test(label)), "the check-in chart stays");

      assert.equal(MONEY.test(text), financials, `money figures on the dashboard: ${text.match(MONEY)?.[0]}`);
      assert.equal(MONEY_WORDS.test(text), financials, "revenue and payout headings");
      assert.equal(charts.some((label) => MONEY_WORDS.test(label)), financials, "charts of revenue");
      assert.equal(await main.getByRole("table", { name: "Revenue by category" }).count(), financials ? 1 : 0);

      if (roleId === "cashier") {
        const { phoneOverflow } = await captureBothSizes(page(), "staff-cashier-dashboard");
        assert.equal(phoneOverflow, 0, "the cashier's dashboard is wider than the phone screen");
      }
      await page().locator("header.topbar").getByRole("button", { name: "Sign out" }).click();
      await page().getByRole("form", { name: "Staff sign-in" }).waitFor();
    });
  }
});
