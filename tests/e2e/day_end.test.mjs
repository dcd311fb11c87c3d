// The owner's day-end: the day's takings before and after a void, split by payment method and by staff,
// the void with its reason, the visits and new members; printed alone on an A4 page and downloaded as CSV.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { describe, it } from "node:test";
import { captureBothSizes } from "./support/screenshots.mjs";
import { moneyPattern, moneyText as money } from "./support/money_text.mjs";
import { withSession } from "./support/session.mjs";

const shots = process.env.E2E_SCREENSHOTS || path.resolve("e2e-screenshots");

describe("day-end", () => {
  const desk = withSession({
    seed: async (api) => {
      const gold = await api.post("/api/plan", { name: "Monthly Gold", category: "Membership", duration_days: 30, price: 3000 });
      const pass = await api.post("/api/plan", { name: "Gym Day Pass", category: "Day Pass", duration_days: 1, price: 400 });
      const whey = await api.post("/api/plan", { name: "Whey Protein 2kg", category: "Supplement", price: 4500, stock_qty: 5 });
      const { member } = await api.post("/api/member", {
        full_name: "Achieng Otieno",
        phone: "0712000111",
        plan_id: gold.plan_id,
        payment_method: "M-Pesa",
      });
      await api.post("/api/checkin", { query: member.nfc_qr_code });
      const sale = await api.post("/api/till-sale", {
        customer_name: "Kevin Mwangi",
        payment_method: "Cash",
        lines: [
          { plan_id: whey.plan_id, qty: 1 },
          { plan_id: pass.plan_id, qty: 1 },
        ],
      });
      const passLine = sale.lines.find((line) => line.plan_id === pass.plan_id);
      await api.post("/api/payment-correction", { payment_id: passLine.payment_id, kind: "void", reason: "Rang up twice" });
    },
  });
  const page = () => desk.page;
  const report = () => page().getByRole("article", { name: /^Day-end report/ });

  it("shows today's takings, the split by method and staff, the void with its reason, visits and new members", async () => {
    await desk.openScreen("Day-end", "dayend");
    const cashUp = await desk.api.get("/api/cash-up");
    // Registration 3,000 by M-Pesa, a till sale of 4,500 and 400 in cash, the 400 voided.
    assert.equal(cashUp.gross, 7900);
    assert.equal(cashUp.net, 7500);
    const figures = report().getByRole("region", { name: "Day figures" });
    await figures.getByText(money(7900)).waitFor();
    for (const [label, value] of [
      ["Gross takings", money(cashUp.gross)],
      ["Corrections", money(cashUp.corrections)],
      ["Net takings", money(7500)],
      ["Check-ins", "1"],
      ["New members", "1"],
    ]) {
      assert.equal(await figures.locator(".kpi", { hasText: label }).locator(".kpi-value").innerText(), value, label);
    }

    const byMethod = report().getByRole("table", { name: "By payment method" });
    for (const row of cashUp.by_method) {
      const shown = await byMethod.getByRole("row").filter({ hasText: row.method }).innerText();
      assert.match(shown, new RegExp(`${row.count}\\s+${moneyPattern(row.amount)}`), row.method);
    }
    assert.deepEqual(cashUp.by_method.map((row) => row.method).sort(), ["Cash", "M-Pesa"]);
    const byStaff = report().getByRole("table", { name: "By staff" });
    for (const row of cashUp.by_staff) {
      const shown = await byStaff.getByRole("row").filter({ hasText: row.staff }).first().innerText();
      assert.match(shown, new RegExp(`${row.count}\\s+${moneyPattern(row.amount)}`), row.staff);
    }

    const corrections = report().getByRole("table", { name: "Voids and refunds" });
    const voidRow = corrections.getByRole("row").filter({ hasText: "Rang up twice" });
    assert.match(await voidRow.innerText(), /Void/);
    assert.match(await voidRow.innerText(), /-KES 400\.00/);
    const { phoneOverflow } = await captureBothSizes(page(), "day-end");
    assert.equal(phoneOverflow, 0, "the day-end is wider than the phone");
  });

  it("prints the report alone on an A4 page", async () => {
    await page().getByRole("button", { name: "Print (A4)" }).click();
    assert.equal((await page().evaluate(() => window.__printed ?? [])).length, 1, "the browser was asked to print");
    await page().emulateMedia({ media: "print" });
    try {
      await page().setViewportSize({ width: 794, height: 1123 });
      const layout = await page().evaluate(() => {
        const shown = (selector) => {
          const element = document.querySelector(selector);
          return Boolean(element && element.getClientRects().length && getComputedStyle(element).display !== "none");
        };
        return {
          menu: shown(".nav"),
          header: shown(".topbar"),
          controls: shown(".dayend-controls"),
          report: shown(".dayend-report"),
          correctionsHeader: shown(".dayend-report table.stack thead"),
          page: getComputedStyle(document.querySelector(".dayend-report")).page,
        };
      });
      assert.deepEqual(layout, {
        menu: false,
        header: false,
        controls: false,
        report: true,
        correctionsHeader: true,
        page: "dayend",
      });
      mkdirSync(shots, { recursive: true });
      await page().screenshot({ path: path.join(shots, "day-end-a4-print.png"), fullPage: true });
      await page().pdf({ path: path.join(shots, "day-end-a4.pdf"), preferCSSPageSize: true });
    } finally {
      await page().emulateMedia({ media: "screen" });
      await page().setViewportSize({ width: 1366, height: 768 });
    }
  });

  it("downloads the day as CSV", async () => {
    const [download] = await Promise.all([
      page().waitForEvent("download"),
      page().getByRole("link", { name: "Export CSV" }).click(),
    ]);
    const text = readFileSync(await download.path(), "utf8");
    assert.match(download.suggestedFilename(), /\.csv$/);
    for (const figure of ["7900", "7500", "Rang up twice", "M-Pesa", "Cash"]) {
      assert.ok(text.includes(figure), `the CSV holds ${figure}:\n${text}`);
    }
  });

  it("shows another day's figures when the day is changed", async () => {
    await page().getByLabel("Day", { exact: true }).fill("2020-01-01");
    await page().getByRole("article", { name: "Day-end report 2020-01-01" }).waitFor();
    const figures = report().getByRole("region", { name: "Day figures" });
    assert.equal(await figures.locator(".kpi", { hasText: "Gross takings" }).locator(".kpi-value").innerText(), money(0));
    await report().getByText("No voids or refunds on this day.").waitFor();
  });
});
