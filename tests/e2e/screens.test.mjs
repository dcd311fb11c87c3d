// A tour of every screen with a working club's data: each is captured at 1366 × 768 and at phone size, and
// none may be wider than the phone's screen.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { captureBothSizes } from "./support/screenshots.mjs";
import { seedClub } from "./support/seed.mjs";
import { withSession } from "./support/session.mjs";

const SCREENS = [
  ["Dashboard", "dashboard", "Revenue by category"],
  ["Check-in desk", "checkin", "Latest check-ins"],
  ["Members", "members", "Brian Kamau"],
  ["Point of sale", "pos", "Whey Protein 2kg"],
  ["Plans & stock", "catalogue", "Energy Drink"],
  ["Trainers & PT", "trainers", "Coach Otieno"],
  ["Payments", "payments", "GF-PAY-001"],
  ["Messages", "messages", "No SMS sent yet."],
  ["Reports", "reports", "Window"],
  ["Audit trail", "audit", "GF-1001 (Achieng Otieno)"],
  ["Settings", "settings", "Business presets"],
];

describe("every screen", () => {
  const desk = withSession({ seed: seedClub });

  for (const [label, id, sample] of SCREENS) {
    it(`shows ${label} with its data and fits a phone`, async () => {
      await desk.openScreen(label, id);
      await desk.page.locator("main").getByText(sample).first().waitFor();
      const { phoneOverflow } = await captureBothSizes(
        desk.page,
        `screen-${id}`,
      );
      assert.equal(phoneOverflow, 0, `${label} is wider than the phone screen`);
    });
  }

  it("is built from the five served files: page, script, style sheet, icon font and app icon", async () => {
    const page = desk.page;
    for (const [path, type] of [
      ["/", "text/html"],
      ["/zevaro-shell.js", "application/javascript"],
      ["/zevaro-mobile-first.css", "text/css"],
      ["/fonts/fontawesome.ttf", "font/ttf"],
      ["/app-icon.png", "image/png"],
      ["/favicon.ico", "image/png"],
    ]) {
      const response = await page.request.get(path);
      assert.equal(response.status(), 200, path);
      assert.match(
        response.headers()["content-type"],
        new RegExp(`^${type}`),
        path,
      );
    }
    assert.equal(
      await page.evaluate(() =>
        document.fonts.check('900 16px "Font Awesome 6 Free"'),
      ),
      true,
    );
    const iconWidth = await page
      .locator(".nav .fa-users")
      .evaluate((element) => element.getBoundingClientRect().width);
    assert.ok(iconWidth > 10, "the menu icons are drawn by the icon font");
  });

  it("shows the members filtered by status", async () => {
    await desk.openScreen("Members", "members");
    await desk.page.getByRole("button", { name: /^Frozen/ }).click();
    const rows = desk.page
      .getByRole("table", { name: "Members" })
      .locator("tbody tr");
    await desk.page.waitForFunction(
      () =>
        document.querySelectorAll('table[aria-label="Members"] tbody tr')
          .length === 1,
    );
    assert.match(await rows.first().innerText(), /Esther Wambui/);
    await desk.page.getByRole("button", { name: /^Expired/ }).click();
    await desk.page.waitForFunction(
      () =>
        document.querySelectorAll('table[aria-label="Members"] tbody tr')
          .length === 2,
    );
    await desk.page.getByLabel("Search members").fill("kiprop");
    await desk.page.waitForFunction(
      () =>
        document.querySelectorAll('table[aria-label="Members"] tbody tr')
          .length === 1,
    );
    assert.match(await rows.first().innerText(), /Daniel Kiprop/);
  });
});
