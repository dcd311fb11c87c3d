// The front desk's day: a plan is created, a member registered and checked in by code, by name and from a
// photo of the receipt's QR code; a frozen member is refused; a walk-in buys a day pass.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";

describe("front desk", () => {
  const desk = withSession();

  const banner = () => desk.page.locator(".banner");
  const scanField = () =>
    desk.page.getByLabel("Member code, number, phone or name");
  const scan = async (text) => {
    await desk.page.keyboard.type(text);
    await desk.page.keyboard.press("Enter");
  };

  it("creates a membership plan in the catalogue", async () => {
    await desk.openScreen("Plans & stock", "catalogue");
    const form = desk.page.getByRole("form", { name: "New plan" });
    await form.getByLabel("Name").fill("Monthly Gold");
    await form.getByLabel("Category").selectOption("Membership");
    await form.getByLabel("Price").fill("3000");
    await form.getByLabel("Duration (days)").fill("30");
    await form.getByRole("button", { name: "Add to catalogue" }).click();
    const row = desk.page
      .getByRole("table", { name: "Catalogue" })
      .getByRole("row", { name: /Monthly Gold/ });
    await row.waitFor();
    assert.match(await row.innerText(), /KES 3,000\.00/);
    assert.equal(
      await form.getByLabel("Name").inputValue(),
      "",
      "the form is cleared for the next item",
    );
  });

  it("keeps what was typed and shows the server message when registration is refused", async () => {
    await desk.openScreen("Members", "members");
    await desk.page.getByRole("button", { name: "Register member" }).click();
    const form = desk.page.getByRole("form", { name: "Register a member" });
    await form.getByLabel("Phone").fill("0712000111");
    await form
      .getByRole("button", { name: "Register and take payment" })
      .click();
    await form
      .getByRole("alert")
      .getByText("Member full name is required.", { exact: true })
      .waitFor();
    assert.equal(await form.getByLabel("Phone").inputValue(), "0712000111");
  });

  it("registers a member and ends on the receipt", async () => {
    const form = desk.page.getByRole("form", { name: "Register a member" });
    await form.getByLabel("Full name").fill("Achieng Otieno");
    await form.getByLabel("Locker number").fill("L-12");
    await form.getByLabel("Emergency contact").fill("Otieno 0722 000 222");
    await form.getByLabel("Payment reference").fill("QK12ABC");
    await form
      .getByRole("button", { name: "Register and take payment" })
      .click();
    const dialog = desk.page.getByRole("dialog", { name: "Member registered" });
    await dialog.getByText("GF-1001").first().waitFor();
    const receipt = dialog.frameLocator("iframe.receipt-frame");
    await receipt.getByText("GF-PAY-001").waitFor();
    await receipt.getByText("Achieng Otieno").first().waitFor();
    await captureBothSizes(desk.page, "members-registered-receipt");
    await dialog.getByRole("button", { name: "Close" }).click();
    const row = desk.page
      .getByRole("table", { name: "Members" })
      .locator('tr[data-member="GF-1001"]');
    assert.match(await row.innerText(), /Active/);
  });

  it("checks the member in by scanned code with the field already focused, and shows the green banner", async () => {
    await desk.page.keyboard.press("F2");
    await desk.page.locator('main[data-screen="checkin"]').waitFor();
    await scanField().waitFor();
    assert.equal(
      await scanField().evaluate(
        (element) => element === document.activeElement,
      ),
      true,
    );
    await scan("qr-gf-1001");
    await banner().and(desk.page.locator('[data-status="GRANTED"]')).waitFor();
    assert.equal(
      await banner().locator(".banner-text").innerText(),
      "ACCESS GRANTED",
    );
    assert.match(await banner().innerText(), /Achieng Otieno/);
    assert.match(await banner().innerText(), /Monthly Gold/);
    assert.match(await banner().innerText(), /30 days left/);
    const colour = await banner().evaluate(
      (element) => getComputedStyle(element).backgroundColor,
    );
    assert.equal(colour, "rgb(21, 128, 61)");
    assert.equal(
      await scanField().inputValue(),
      "",
      "the field is cleared for the next scan",
    );
    assert.equal(
      await scanField().evaluate(
        (element) => element === document.activeElement,
      ),
      true,
    );
    await captureBothSizes(desk.page, "checkin-granted");
  });

  it("moves on by keyboard with a visible focus ring", async () => {
    await desk.page.keyboard.press("Tab");
    const focused = desk.page.locator(":focus");
    assert.equal(await focused.innerText(), "Check in");
    assert.notEqual(
      await focused.evaluate((element) => getComputedStyle(element).boxShadow),
      "none",
    );
    await desk.page.keyboard.press("Shift+Tab");
    assert.equal(
      await scanField().evaluate(
        (element) => element === document.activeElement,
      ),
      true,
    );
  });

  it("gives the focus back to the scan field after a click elsewhere on the page", async () => {
    await desk.page.locator("h1").click();
    await desk.page.waitForFunction(() =>
      document.activeElement?.classList.contains("scan-input"),
    );
  });

  it("checks a member in picked by name from the matches", async () => {
    await scanField().fill("achieng");
    await desk.page
      .locator(".suggestions")
      .getByRole("button", { name: /Achieng Otieno/ })
      .click();
    await banner().and(desk.page.locator('[data-status="GRANTED"]')).waitFor();
    await desk.page
      .getByRole("table", { name: "Latest check-ins" })
      .getByText("Search")
      .first()
      .waitFor();
  });

  it("shows the refusal for a code that matches nobody, as the server words it", async () => {
    await scan("NOBODY-77");
    await banner()
      .and(desk.page.locator('[data-status="NOT_FOUND"]'))
      .waitFor();
    assert.equal(
      await banner().locator(".banner-text").innerText(),
      'No member matched "NOBODY-77". Check Member #, QR/NFC code, or phone.',
    );
  });

  it("refuses a frozen member and admits them again once unfrozen", async () => {
    await desk.openScreen("Members", "members");
    await desk.page
      .getByRole("button", { name: "Freeze Achieng Otieno" })
      .click();
    await desk.page
      .getByRole("button", { name: "Unfreeze Achieng Otieno" })
      .waitFor();

    await desk.openScreen("Check-in desk", "checkin");
    await scan("GF-1001");
    await banner().and(desk.page.locator('[data-status="FROZEN"]')).waitFor();
    assert.equal(
      await banner().locator(".banner-text").innerText(),
      "MEMBERSHIP FROZEN — UNFREEZE REQUIRED",
    );
    await captureBothSizes(desk.page, "checkin-frozen");

    await desk.openScreen("Members", "members");
    await desk.page
      .getByRole("button", { name: "Unfreeze Achieng Otieno" })
      .click();
    await desk.page
      .getByRole("button", { name: "Freeze Achieng Otieno" })
      .waitFor();
    await desk.openScreen("Check-in desk", "checkin");
    await scan("GF-1001");
    await banner().and(desk.page.locator('[data-status="GRANTED"]')).waitFor();
  });

  it("sells a walk-in day pass and admits the guest", async () => {
    const form = desk.page.getByRole("form", { name: "Walk-in day pass" });
    await form.getByLabel("Guest name").fill("Brian Guest");
    await form.getByLabel("Payment method").selectOption("M-Pesa");
    await form.getByRole("button", { name: "Sell day pass and admit" }).click();
    await banner().and(desk.page.locator('[data-status="DAY_PASS"]')).waitFor();
    assert.equal(
      await banner().locator(".banner-text").innerText(),
      "WALK-IN DAY PASS GRANTED",
    );
    assert.match(await banner().innerText(), /Brian Guest/);
    assert.equal(await form.getByLabel("Guest name").inputValue(), "");
    await banner()
      .getByRole("button", { name: /Receipt GF-PAY-\d+/ })
      .click();
    const receipt = desk.page
      .getByRole("dialog")
      .frameLocator("iframe.receipt-frame");
    await receipt.getByText("Daily Walk-In Pass").waitFor();
    await receipt.getByText("KES 500.00").first().waitFor();
    await desk.page
      .getByRole("dialog")
      .getByRole("button", { name: "Close" })
      .click();
  });

  it("checks a member in from a photo of the QR code on their receipt", async () => {
    // The receipt's badge is a real QR code of the check-in code: photograph it off the printable receipt.
    const receiptPage = await desk.context.newPage();
    await receiptPage.goto("/api/receipt/GF-PAY-001");
    const photo = await receiptPage.locator(".gf-qr-wrap svg").screenshot();
    await receiptPage.close();

    await desk.page.getByRole("button", { name: "Scan with camera" }).click();
    const dialog = desk.page.getByRole("dialog", { name: "Scan a QR code" });
    // Headless Chromium has no camera: the scanner says so and offers the photo instead.
    await dialog
      .getByRole("status")
      .or(dialog.locator(".notice-warn"))
      .first()
      .waitFor();
    await dialog
      .locator('input[type="file"]')
      .setInputFiles({
        name: "card.png",
        mimeType: "image/png",
        buffer: photo,
      });
    await banner().and(desk.page.locator('[data-status="GRANTED"]')).waitFor();
    assert.match(await banner().innerText(), /Achieng Otieno/);
    assert.equal(await dialog.count(), 0, "the scanner closes after a read");
  });

  it("shows the member card with the check-in QR code", async () => {
    await desk.openScreen("Members", "members");
    await desk.page
      .getByRole("button", { name: "Member card of Achieng Otieno" })
      .click();
    const card = desk.page.getByRole("dialog", { name: "Member card" });
    await card.getByRole("img", { name: "QR code QR-GF-1001" }).waitFor();
    await captureBothSizes(desk.page, "members-card");
    await card.getByRole("button", { name: "Print card" }).click();
    assert.equal(await desk.page.evaluate(() => window.__printed?.length), 1);
    await card.getByRole("button", { name: "Close" }).click();
  });

  it("renews the member on a chosen plan and shows the renewal receipt", async () => {
    await desk.api.post("/api/plan", {
      name: "Quarterly Silver",
      category: "Membership",
      duration_days: 90,
      price: 8000,
    });
    await desk.page.reload();
    await desk.page
      .getByRole("button", { name: "Renew Achieng Otieno" })
      .click();
    const dialog = desk.page.getByRole("dialog", {
      name: "Renew Achieng Otieno",
    });
    await dialog
      .getByLabel("Renewal plan")
      .selectOption({ label: "Quarterly Silver · 90 days · KES 8,000.00" });
    await dialog
      .getByRole("button", { name: "Renew and take payment" })
      .click();
    const done = desk.page.getByRole("dialog", { name: "Membership renewed" });
    await done
      .frameLocator("iframe.receipt-frame")
      .getByText("RENEWAL RECEIPT")
      .waitFor();
    await done.getByRole("button", { name: "Close" }).click();
    const row = desk.page
      .getByRole("table", { name: "Members" })
      .locator('tr[data-member="GF-1001"]');
    assert.match(await row.innerText(), /120 days left/);
  });
});
