// Reports previewed and downloaded, and the club settings: details, brand colour, logo and the presets.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { describe, it } from "node:test";
import { captureBothSizes } from "./support/screenshots.mjs";
import { seedClub } from "./support/seed.mjs";
import { withSession } from "./support/session.mjs";

const REPORTS = [
  {
    tab: "Expiring & expired",
    type: "expiring",
    title: "EXPIRING & EXPIRED MEMBERSHIPS ACTION REPORT",
    header: "Member No,Full Name,Phone,Plan,Expiry Date,Status,Days Left",
  },
  {
    tab: "Attendance",
    type: "attendance",
    title: "CLUB ATTENDANCE & CHECK-IN DESK LOG",
    header: "Checkin Time,Member No,Member Name,Method,Access Result,Notes",
  },
  {
    tab: "Trainer commissions",
    type: "trainers",
    title: "PERSONAL TRAINER COMMISSIONS & PT PAYOUT STATEMENT",
    header:
      "Trainer,Specialty,Commission %,Sessions,Gross Fees,Trainer Payout,Club Share",
  },
  {
    tab: "Revenue",
    type: "revenue",
    title: "CLUB MEMBERSHIP, PT & SUPPLEMENT REVENUE STATEMENT",
    header:
      "Receipt No,Created At,Member No,Member Name,Item,Category,Payment Method,Reference,Valid Until,Amount",
  },
];

describe("reports and settings", () => {
  const desk = withSession({ seed: seedClub });

  const download = async (name) => {
    const [file] = await Promise.all([
      desk.page.waitForEvent("download"),
      desk.page.getByRole("link", { name }).click(),
    ]);
    return {
      name: file.suggestedFilename(),
      text: readFileSync(await file.path(), "latin1"),
    };
  };

  for (const report of REPORTS) {
    it(`previews the ${report.type} report and downloads it as CSV`, async () => {
      await desk.openScreen("Reports", "reports");
      await desk.page.getByRole("tab", { name: report.tab }).click();
      const preview = desk.page.frameLocator("iframe.report-frame");
      await preview.getByText(report.title).waitFor();
      const csv = await download("CSV");
      assert.equal(csv.name, `zevaro_fit_${report.type}.csv`);
      assert.equal(csv.text.split("\r\n")[0], report.header);
      assert.ok(csv.text.split("\r\n").length > 2, "the export holds rows");
      await captureBothSizes(desk.page, `reports-${report.type}`);
    });
  }

  it("downloads the spreadsheet and the .xlsx workbook of the shown report", async () => {
    const xls = await download("Spreadsheet (.xls)");
    assert.equal(xls.name, "zevaro_fit_revenue.xls");
    assert.match(
      xls.text,
      /CLUB MEMBERSHIP, PT &amp; SUPPLEMENT REVENUE STATEMENT/,
    );
    const xlsx = await download("Excel workbook (.xlsx)");
    assert.equal(xlsx.name, "zevaro_fit_revenue.xlsx");
    assert.equal(xlsx.text.slice(0, 2), "PK", "an .xlsx file is a zip archive");
  });

  it("narrows the attendance report to a window with no visits", async () => {
    await desk.page.getByRole("tab", { name: "Attendance" }).click();
    await desk.page.getByLabel("From", { exact: true }).fill("2020-01-01");
    await desk.page.getByLabel("To", { exact: true }).fill("2020-01-31");
    await desk.page
      .getByRole("button", { name: "Preview", exact: true })
      .click();
    await desk.page
      .frameLocator("iframe.report-frame")
      .getByText("No check-ins recorded in selected date window.")
      .waitFor();
    const csv = await download("CSV");
    assert.equal(csv.text, `${REPORTS[1].header}\r\n`);
  });

  it("refuses a window whose From is after its To, without asking the server or offering downloads", async () => {
    const asked = [];
    const noteReport = (request) => {
      if (request.url().includes("/api/report-preview")) asked.push(request.url());
    };
    await desk.openScreen("Reports", "reports");
    await desk.page.getByRole("tab", { name: "Attendance" }).click();
    await desk.page
      .frameLocator("iframe.report-frame")
      .getByText("CLUB ATTENDANCE & CHECK-IN DESK LOG")
      .waitFor();
    desk.page.on("request", noteReport);
    try {
      await desk.page.getByLabel("From", { exact: true }).fill("2020-02-10");
      await desk.page.getByLabel("To", { exact: true }).fill("2020-02-01");
      await desk.page
        .getByRole("button", { name: "Preview", exact: true })
        .click();
      await desk.page.getByRole("tab", { name: "Trainer commissions" }).click();
      await desk.page
        .getByRole("alert")
        .getByText(
          "The From date (2020-02-10) is after the To date (2020-02-01).",
          { exact: false },
        )
        .waitFor();
      assert.equal(await desk.page.locator("iframe.report-frame").count(), 0);
      assert.equal(await desk.page.getByLabel("Report totals").count(), 0);
      assert.equal(await desk.page.getByRole("link", { name: "CSV" }).count(), 0);

      await desk.page.getByLabel("To", { exact: true }).fill("2020-02-29");
      await desk.page.getByRole("alert").waitFor({ state: "detached" });
      await Promise.all([
        desk.page.waitForResponse((response) =>
          response.url().includes("/api/report-preview"),
        ),
        desk.page.getByRole("button", { name: "Preview", exact: true }).click(),
      ]);
      await desk.page
        .frameLocator("iframe.report-frame")
        .getByText("Window: 2020-02-10 to 2020-02-29")
        .waitFor();
    } finally {
      desk.page.off("request", noteReport);
    }
    assert.equal(asked.length, 1, `report requests: ${asked.join(", ")}`);
    assert.match(asked[0], /type=trainers&from=2020-02-10&to=2020-02-29/);
  });

  const settingsForm = () =>
    desk.page.getByRole("form", { name: "Club settings" });

  it("refuses an empty club name with the server message and keeps the other typed values", async () => {
    await desk.openScreen("Settings", "settings");
    await settingsForm().getByLabel("Club name").fill("");
    await settingsForm().getByLabel("Tagline").fill("Open 5am to 10pm");
    await settingsForm().getByRole("button", { name: "Save settings" }).click();
    await settingsForm()
      .getByRole("alert")
      .getByText("Club or Gym name cannot be empty.", { exact: true })
      .waitFor();
    assert.equal(
      await settingsForm().getByLabel("Tagline").inputValue(),
      "Open 5am to 10pm",
    );
  });

  it("saves the club details, applies the brand colour and stores the logo as a data URI", async () => {
    await settingsForm().getByLabel("Club name").fill("Nairobi Power Gym");
    await settingsForm().getByLabel("Brand colour code").fill("#7c3aed");
    await settingsForm()
      .getByLabel("Logo file")
      .setInputFiles({
        name: "logo.png",
        mimeType: "image/png",
        buffer: readFileSync(
          path.join(process.env.ZEVARO_UI_DIR, "app-icon.png"),
        ),
      });
    await settingsForm().getByRole("img", { name: "Current logo" }).waitFor();
    await settingsForm().getByRole("button", { name: "Save settings" }).click();
    await desk.page
      .locator(".brand-name", { hasText: "Nairobi Power Gym" })
      .waitFor();
    const brand = await desk.page.evaluate(() =>
      getComputedStyle(document.documentElement)
        .getPropertyValue("--brand")
        .trim(),
    );
    assert.equal(brand, "#7c3aed");
    await desk.page.mouse.move(0, 0); // off the button, whose hover shade is darker
    const button = await settingsForm()
      .getByRole("button", { name: "Save settings" })
      .evaluate((element) => getComputedStyle(element).backgroundColor);
    assert.equal(button, "rgb(124, 58, 237)");
    const stored = await desk.api.state();
    assert.match(stored.settings.logo_data_uri, /^data:image\/png;base64,/);
    assert.equal(stored.settings.tagline, "Open 5am to 10pm");
    assert.match(
      await desk.page.locator(".brand img").getAttribute("src"),
      /^data:image\/png;base64,/,
    );
    await captureBothSizes(desk.page, "settings");
  });

  const presetQuestion = () =>
    desk.page.getByRole("dialog", { name: "Apply Boutique studio (USD)?" });

  it("asks before a preset replaces the saved club details, naming them, and keeps them on Escape or Cancel", async () => {
    await desk.openScreen("Settings", "settings");
    const before = (await desk.api.state()).settings;
    for (const refuse of [
      () => desk.page.keyboard.press("Escape"),
      () => presetQuestion().getByRole("button", { name: "Cancel" }).click(),
    ]) {
      await desk.page
        .getByRole("button", { name: "Apply preset Boutique studio (USD)" })
        .click();
      await presetQuestion().waitFor();
      const named = await presetQuestion()
        .getByLabel("Details that will be replaced")
        .innerText();
      for (const [label, key] of [
        ["Club name", "club_name"],
        ["Branch", "branch_name"],
        ["Tagline", "tagline"],
        ["Receipt footer", "receipt_footer"],
        ["Brand colour", "brand_color"],
      ])
        assert.ok(
          named.includes(label) && named.includes(before[key]),
          `${label} "${before[key]}" is named in: ${named}`,
        );
      await refuse();
      await presetQuestion().waitFor({ state: "detached" });
      assert.deepEqual((await desk.api.state()).settings, before);
      assert.equal(
        await settingsForm().getByLabel("Club name").inputValue(),
        before.club_name,
      );
    }
  });

  it("applies a preset, which renames the club, switches the currency and recolours the interface", async () => {
    await desk.page
      .getByRole("button", { name: "Apply preset Boutique studio (USD)" })
      .click();
    await presetQuestion()
      .getByRole("button", { name: "Replace club details" })
      .click();
    await desk.page
      .locator(".brand-name", { hasText: "Zevaro Fit Performance Studio" })
      .waitFor();
    assert.equal(
      await settingsForm().getByLabel("Club name").inputValue(),
      "Zevaro Fit Performance Studio",
    );
    assert.equal(
      await settingsForm().getByLabel("Currency code").inputValue(),
      "USD",
    );
    const brand = await desk.page.evaluate(() =>
      getComputedStyle(document.documentElement)
        .getPropertyValue("--brand")
        .trim(),
    );
    assert.equal(brand, "#059669");
    await desk.page
      .locator('[data-preset="global_studio_usd"]')
      .getByText("In use")
      .waitFor();
    const stored = await desk.api.state();
    assert.match(
      stored.settings.logo_data_uri,
      /^data:image\/png/,
      "a preset keeps the logo",
    );
    await desk.openScreen("Dashboard", "dashboard");
    await desk.page
      .getByText(/^USD [\d,]+\.\d\d$/)
      .first()
      .waitFor();
  });
});
