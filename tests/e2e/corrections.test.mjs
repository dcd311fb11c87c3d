// Voids and refunds from the payments list: a void of today's sale puts the stock back and takes the money
// off the dashboard, a refund above what is left is refused in the server's own words, a PT session is
// cancelled with its fee handed back, and a cashier is offered none of it.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { captureBothSizes } from "./support/screenshots.mjs";
import { moneyPattern, moneyText as money } from "./support/money_text.mjs";
import { withSession } from "./support/session.mjs";
import { OWNER, signInAt, turnStaffAccessOn } from "./support/staff.mjs";


async function seedSales(api) {
  const whey = await api.post("/api/plan", { name: "Whey Protein 2kg", category: "Supplement", price: 4500, stock_qty: 5 });
  const pass = await api.post("/api/plan", { name: "Gym Day Pass", category: "Day Pass", duration_days: 1, price: 400 });
  await api.post("/api/till-sale", {
    customer_name: "Kevin Mwangi",
    payment_method: "Cash",
    lines: [{ plan_id: whey.plan_id, qty: 2 }],
  });
  await api.post("/api/till-sale", {
    customer_name: "Lucy Chebet",
    payment_method: "M-Pesa",
    lines: [{ plan_id: pass.plan_id, qty: 1 }],
  });
}

describe("voids and refunds", () => {
  const desk = withSession({
    seed: async (api) => {
      await seedSales(api);
      const coach = await api.post("/api/trainer", { full_name: "Coach Wanjiru", commission_pct: 40 });
      await api.post("/api/pt-session", { trainer_id: coach.trainer_id, member_name: "Mary Atieno", fee: 2000 });
    },
  });
  const page = () => desk.page;
  const payments = () => page().getByRole("table", { name: "Latest payments" });
  const paymentOf = async (match) => (await desk.api.state()).payments.find(match);
  const stockOf = async (name) => (await desk.api.state()).plans.find((plan) => plan.name === name).stock_qty;
  const revenueShown = async () => {
    await desk.openScreen("Dashboard", "dashboard");
    return page().locator(".kpi", { hasText: "Revenue, last 30 days" }).locator(".kpi-value").innerText();
  };
  // The refusal the server sent for the next correction, to hold the page's words against.
  const nextRefusal = () =>
    page()
      .waitForResponse((response) => response.url().includes("/api/payment-correction"))
      .then((response) => response.json());

  it("voids today's sale: the stock comes back, the dashboard's revenue drops, and both rows are marked", async () => {
    const sale = await paymentOf((payment) => payment.item_name.includes("Whey Protein 2kg"));
    const { kpis } = await desk.api.state();
    assert.equal(await revenueShown(), money(kpis.monthly_revenue));
    assert.equal(await stockOf("Whey Protein 2kg"), 3);

    await desk.openScreen("Payments", "payments");
    await page().getByRole("button", { name: `Void ${sale.receipt_no}` }).click();
    const dialog = page().getByRole("dialog", { name: `Void ${sale.receipt_no}` });
    const refused = nextRefusal();
    await dialog.getByRole("button", { name: "Void payment" }).click();
    const { error } = await refused;
    assert.equal(error, "Please give a reason for the correction.");
    assert.equal(await dialog.getByRole("alert").innerText(), error);

    await dialog.getByLabel("Reason").fill("Rang up the wrong item");
    await dialog.getByRole("button", { name: "Void payment" }).click();
    await dialog.waitFor({ state: "detached" });
    const voidRow = payments().getByRole("row").filter({ hasText: `Void of ${sale.receipt_no}` });
    await voidRow.waitFor();
    assert.match(await voidRow.innerText(), new RegExp(moneyPattern(-sale.amount)));
    const originalRow = payments().getByRole("row").filter({ hasText: sale.receipt_no }).filter({ hasText: "Voided" });
    await originalRow.waitFor();
    for (const row of [voidRow, originalRow]) {
      assert.equal(await row.getByRole("button", { name: /^(Void|Refund) / }).count(), 0, "a corrected payment offers no more corrections");
    }
    const { phoneOverflow } = await captureBothSizes(page(), "payments-corrections");
    assert.equal(phoneOverflow, 0, "the payments with corrections are wider than the phone");

    assert.equal(await stockOf("Whey Protein 2kg"), 5, "the void put the two tubs back");
    assert.equal(await revenueShown(), money(kpis.monthly_revenue - sale.amount));
  });

  it("refunds part of a payment and refuses a refund above what is left, in the server's words", async () => {
    const pass = await paymentOf((payment) => payment.item_name.includes("Gym Day Pass"));
    await desk.openScreen("Payments", "payments");
    const refund = async (amount) => {
      await page().getByRole("button", { name: `Refund ${pass.receipt_no}` }).click();
      const dialog = page().getByRole("dialog", { name: `Refund ${pass.receipt_no}` });
      const offered = await dialog.getByLabel("Refund amount").inputValue();
      await dialog.getByLabel("Refund amount").fill(String(amount));
      await dialog.getByLabel("Reason").fill("Left after ten minutes");
      await dialog.getByRole("button", { name: "Refund", exact: true }).click();
      return { dialog, offered };
    };

    const first = await refund(100);
    assert.equal(first.offered, "400.00", "a refund offers all that is left");
    await first.dialog.waitFor({ state: "detached" });
    await payments().getByRole("row").filter({ hasText: `Refund of ${pass.receipt_no}` }).waitFor();
    await payments().getByRole("row").filter({ hasText: "Refunded KES 100.00" }).waitFor();
    assert.equal(await page().getByRole("button", { name: `Void ${pass.receipt_no}` }).count(), 0, "no void once refunded");

    const refused = nextRefusal();
    const second = await refund(500);
    assert.equal(second.offered, "300.00");
    const { error } = await refused;
    assert.match(error, /^The refund is more than what is left of this payment \(KES 300(\.00)?\)\.$/);
    assert.equal(await second.dialog.getByRole("alert").innerText(), error);
    assert.equal(await second.dialog.getByLabel("Refund amount").inputValue(), "500", "the refused amount stays as typed");
    await second.dialog.getByRole("button", { name: "Keep the payment" }).click();
  });

  it("cancels a PT session and refunds its fee", async () => {
    await desk.openScreen("Trainers & PT", "trainers");
    await page().getByRole("button", { name: "Cancel session of Mary Atieno" }).click();
    const dialog = page().getByRole("dialog", { name: "Cancel the PT session" });
    await dialog.getByLabel("Reason").fill("Trainer off sick");
    await captureBothSizes(page(), "pt-cancel-dialog");
    await dialog.getByRole("button", { name: "Cancel and refund the fee" }).click();
    await dialog.waitFor({ state: "detached" });
    await page().getByRole("table", { name: "PT sessions" }).getByText("Cancelled").waitFor();

    const refund = await paymentOf((payment) => payment.item_name.startsWith("REFUND of") && payment.amount === -2000);
    assert.ok(refund, "the fee went back as a refund");
    await desk.openScreen("Payments", "payments");
    await payments().getByRole("row").filter({ hasText: refund.receipt_no }).getByText(money(-2000)).waitFor();
  });
});

describe("corrections by account", () => {
  const desk = withSession({
    seed: async (api) => {
      await seedSales(api);
      await turnStaffAccessOn(api, [{ name: "Wanjiru Mwangi", username: "wanjiru", roleId: "cashier", pin: "5678" }]);
    },
  });
  const page = () => desk.page;
  const signOut = async () => {
    await page().locator("header.topbar").getByRole("button", { name: "Sign out" }).click();
    await page().getByRole("form", { name: "Staff sign-in" }).waitFor();
  };

  const ACCOUNTS = [
    { label: "Wanjiru Mwangi (wanjiru)", pin: "5678", corrects: false },
    { label: OWNER.label, pin: OWNER.pin, corrects: true },
  ];
  for (const { label, pin, corrects } of ACCOUNTS) {
    it(`${corrects ? "offers" : "hides"} Void and Refund for ${label}`, async () => {
      await signInAt(page(), label, pin);
      await desk.openScreen("Payments", "payments");
      const table = page().getByRole("table", { name: "Latest payments" });
      await table.getByRole("button", { name: /^Open receipt/ }).first().waitFor();
      assert.equal(await table.getByRole("button", { name: /^Void / }).count() > 0, corrects);
      assert.equal(await table.getByRole("button", { name: /^Refund / }).count() > 0, corrects);
      const menu = await page().getByRole("navigation", { name: "Screens" }).getByRole("link").allInnerTexts();
      assert.equal(menu.some((text) => text.includes("Day-end")), corrects, "the day-end goes with the financial figures");
      if (!corrects) await captureBothSizes(page(), "payments-cashier");
      await signOut();
    });
  }

  it("lists the void/refund right on the roles screen, granted to the manager and not the cashier", async () => {
    await signInAt(page(), OWNER.label, OWNER.pin);
    await desk.openScreen("Staff & roles", "staff");
    const roles = page().getByRole("table", { name: "Roles" });
    await roles.getByRole("columnheader", { name: "Void/refund" }).waitFor();
    assert.equal(await roles.getByLabel("Void/refund for Branch / Shift Manager").isChecked(), true);
    assert.equal(await roles.getByLabel("Void/refund for Cashier / Front Desk").isChecked(), false);
    await signOut();
  });
});
