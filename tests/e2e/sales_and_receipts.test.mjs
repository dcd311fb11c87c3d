// The counter: supplements sold at the till until the stock runs out, a PT session booked and completed,
// and receipts opened, printed for 80 mm and 58 mm rolls and A4 pages, read as thermal text and reprinted
// by number.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { describe, it } from "node:test";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";

describe("sales and receipts", () => {
  const desk = withSession({
    seed: async (api) => {
      await api.post("/api/plan", {
        name: "Whey Protein 2kg",
        category: "Supplement",
        price: 4500,
        stock_qty: 3,
      });
      await api.post("/api/plan", {
        name: "Gym Day Pass",
        category: "Day Pass",
        price: 400,
        duration_days: 1,
      });
      // An A4 receipt carries the address and tagline that a till roll leaves out.
      const { settings } = await api.state();
      await api.post("/api/settings", {
        ...settings,
        address_line: "Ngong Road, Nairobi",
        tagline: "Open 5am to 10pm",
      });
    },
  });

  const saleForm = () => desk.page.getByRole("form", { name: "Sale" });
  const wheyTile = () =>
    desk.page
      .getByRole("group", { name: "Items for sale" })
      .getByRole("button", { name: /^Whey Protein 2kg/ });
  const charge = async () => {
    await saleForm().getByRole("button", { name: "Charge" }).click();
    const receipt = desk.page.getByRole("dialog", { name: /^Receipt GF-SALE-/ });
    await receipt
      .frameLocator("iframe.receipt-frame")
      .getByText("Whey Protein 2kg")
      .first()
      .waitFor();
    await receipt.getByRole("button", { name: "Close" }).click();
  };
  const refusal = () => saleForm().locator(".till-refusal");

  it("sells supplements, shows the stock left, and never puts more in the sale than the stock", async () => {
    await desk.openScreen("Point of sale", "pos");
    await desk.page
      .getByRole("button", { name: /Whey Protein 2kg.*3 in stock/ })
      .click();
    await wheyTile().click();
    await saleForm().getByLabel("Customer name").fill("Kevin Mwangi");
    assert.equal(
      await desk.page.getByTestId("sale-total").innerText(),
      "KES 9,000.00",
    );
    await charge();
    await desk.page
      .getByRole("button", { name: /Whey Protein 2kg.*1 in stock/ })
      .waitFor();

    // The next customer starts from an empty sale; the stock left caps what goes into it.
    assert.equal(await saleForm().getByLabel("Customer name").inputValue(), "");
    await wheyTile().click();
    await wheyTile().click();
    await refusal()
      .getByText(
        "Only 1 of Whey Protein 2kg in stock, and all of them are in this sale.",
        { exact: true },
      )
      .waitFor();
    assert.equal(
      await saleForm().getByLabel("Quantity of Whey Protein 2kg").inputValue(),
      "1",
    );

    await charge();
    await desk.page
      .getByRole("button", { name: /Whey Protein 2kg.*out of stock/ })
      .waitFor();
    await wheyTile().click();
    await refusal()
      .getByText("Whey Protein 2kg is out of stock.", { exact: true })
      .waitFor();
    assert.equal(
      await saleForm().getByRole("list", { name: "Sale lines" }).count(),
      0,
    );
    await captureBothSizes(desk.page, "pos-out-of-stock");

    await desk.openScreen("Dashboard", "dashboard");
    const lowStock = desk.page.locator(
      'section[aria-labelledby="low-stock-title"]',
    );
    await lowStock.getByText("Out of stock").waitFor();
  });

  it("books a PT session with the trainer cut shown before saving, then marks it completed", async () => {
    await desk.openScreen("Trainers & PT", "trainers");
    await desk.page.getByRole("button", { name: "New trainer" }).click();
    const trainerForm = desk.page.getByRole("form", { name: "New trainer" });
    await trainerForm.getByLabel("Trainer name").fill("Coach Wanjiru");
    await trainerForm.getByLabel("Specialty").selectOption("HIIT & Boxing");
    await trainerForm.getByLabel("Commission %").fill("40");
    await trainerForm.getByRole("button", { name: "Add trainer" }).click();
    await desk.page
      .getByRole("table", { name: "Trainers" })
      .getByText("Coach Wanjiru")
      .waitFor();

    const booking = desk.page.getByRole("form", { name: "Book a PT session" });
    await booking
      .getByLabel("Trainer")
      .selectOption({ label: "Coach Wanjiru (40%)" });
    await booking.getByLabel("Client name").fill("Kevin Mwangi");
    await booking
      .getByRole("button", { name: "Book and take payment" })
      .click();
    await booking
      .getByRole("alert")
      .getByText("PT session fee must be greater than zero.", { exact: true })
      .waitFor();

    await booking.getByLabel("Session fee").fill("2500");
    assert.equal(
      await desk.page.getByTestId("trainer-cut").innerText(),
      "KES 1,000.00",
    );
    await booking
      .getByRole("button", { name: "Book and take payment" })
      .click();
    const receipt = desk.page.getByRole("dialog", {
      name: "PT session receipt",
    });
    await receipt
      .frameLocator("iframe.receipt-frame")
      .getByText("PT Session — Coach Wanjiru")
      .waitFor();
    await receipt.getByRole("button", { name: "Close" }).click();

    const sessions = desk.page.getByRole("table", { name: "PT sessions" });
    await sessions.getByText("Scheduled").waitFor();
    await desk.page
      .getByRole("button", { name: "Mark session of Kevin Mwangi completed" })
      .click();
    await sessions.getByText("Completed").waitFor();
    const trainerRow = desk.page
      .getByRole("table", { name: "Trainers" })
      .getByRole("row", { name: /Coach Wanjiru/ });
    assert.match(await trainerRow.innerText(), /KES 1,000\.00/);
    await captureBothSizes(desk.page, "trainers-pt");
  });

  it("cancels a scheduled session, which then earns the trainer nothing", async () => {
    const booking = desk.page.getByRole("form", { name: "Book a PT session" });
    await booking
      .getByLabel("Trainer")
      .selectOption({ label: "Coach Wanjiru (40%)" });
    await booking.getByLabel("Client name").fill("Mary Atieno");
    await booking.getByLabel("Session fee").fill("1500");
    await booking
      .getByRole("button", { name: "Book and take payment" })
      .click();
    await desk.page
      .getByRole("dialog", { name: "PT session receipt" })
      .getByRole("button", { name: "Close" })
      .click();
    await desk.page
      .getByRole("button", { name: "Cancel session of Mary Atieno" })
      .click();
    await desk.page
      .getByRole("dialog", { name: "Cancel the PT session" })
      .getByRole("button", { name: "Cancel session" })
      .click();
    await desk.page
      .getByRole("table", { name: "PT sessions" })
      .getByText("Cancelled")
      .waitFor();
    const trainerRow = desk.page
      .getByRole("table", { name: "Trainers" })
      .getByRole("row", { name: /Coach Wanjiru/ });
    assert.match(await trainerRow.innerText(), /KES 1,000\.00/);
  });

  it("opens a receipt from the payments list and prints it for 80 mm and 58 mm paper", async () => {
    await desk.openScreen("Payments", "payments");
    await desk.page
      .getByRole("button", { name: "Open receipt GF-PAY-001" })
      .click();
    const dialog = desk.page.getByRole("dialog", {
      name: "Receipt GF-PAY-001",
    });
    const frame = dialog.frameLocator("iframe.receipt-frame");
    await frame.getByText("2x Whey Protein 2kg").waitFor();
    await captureBothSizes(desk.page, "payments-receipt");

    for (const width of [80, 58]) {
      await dialog
        .getByRole("group", { name: "Paper" })
        .getByRole("button", { name: `${width} mm` })
        .click();
      await dialog.getByRole("button", { name: `Print ${width} mm` }).click();
      const paper = await dialog
        .locator("iframe.receipt-frame")
        .evaluate(
          (element) =>
            element.contentDocument.getElementById("zevaro-paper")?.textContent,
        );
      assert.match(paper, new RegExp(`size:${width}mm auto`));
    }
    const printed = await desk.page.evaluate(() => window.__printed);
    assert.deepEqual(printed, [
      "Receipt GF-PAY-001 — Zevaro Fit Athletics & Gym",
      "Receipt GF-PAY-001 — Zevaro Fit Athletics & Gym",
    ]);

    await dialog.getByRole("tab", { name: "Thermal printer text" }).click();
    await dialog.getByText(/CLUB MEMBERSHIP & POS RECEIPT/).waitFor();
    const text = await dialog.getByLabel("Thermal receipt text").innerText();
    assert.match(text, /CLUB MEMBERSHIP & POS RECEIPT/);
    assert.match(text, /Receipt No:\s+GF-PAY-001/);
    assert.ok(
      text.split(/\r?\n/).every((line) => line.length <= 42),
      "thermal lines fit 42 columns",
    );
    await dialog.getByRole("button", { name: "Close" }).click();
  });

  const receiptFrame = (dialog) => dialog.locator("iframe.receipt-frame");

  it("shows one set of print buttons in the receipt window", async () => {
    await desk.openScreen("Payments", "payments");
    await desk.page
      .getByRole("button", { name: "Open receipt GF-PAY-001" })
      .click();
    const dialog = desk.page.getByRole("dialog", {
      name: "Receipt GF-PAY-001",
    });
    await dialog
      .frameLocator("iframe.receipt-frame")
      .getByText("2x Whey Protein 2kg")
      .waitFor();
    const pageButtons = await receiptFrame(dialog).evaluate((element) =>
      [...element.contentDocument.querySelectorAll(".gf-bar .gf-btn")]
        .filter((button) => button.getClientRects().length > 0)
        .map((button) => button.textContent),
    );
    assert.deepEqual(pageButtons, [], "the page's own buttons are hidden");
    // The paper print, once; the receipt printer's button beside it is another way to print.
    assert.equal(
      await dialog.getByRole("button", { name: /^Print (\d+ mm|A4)$/ }).count(),
      1,
    );
    await dialog.getByRole("button", { name: "Close" }).click();
  });

  it("prints a receipt as an A4 page with the club's details, and this PC keeps the choice", async () => {
    await desk.openScreen("Payments", "payments");
    await desk.page
      .getByRole("button", { name: "Open receipt GF-PAY-001" })
      .click();
    let dialog = desk.page.getByRole("dialog", { name: "Receipt GF-PAY-001" });
    await dialog
      .frameLocator("iframe.receipt-frame")
      .getByText("2x Whey Protein 2kg")
      .waitFor();
    await dialog
      .getByRole("group", { name: "Paper" })
      .getByRole("button", { name: "A4" })
      .click();
    await dialog.getByRole("button", { name: "Print A4" }).click();
    const printed = await receiptFrame(dialog).evaluate((element) => ({
      paper: element.contentDocument.getElementById("zevaro-paper")
        ?.textContent,
      html: element.contentDocument.documentElement.outerHTML,
    }));
    assert.match(printed.paper, /@page\{size:A4/);
    assert.equal(
      (await desk.page.evaluate(() => window.__printed)).at(-1),
      "Receipt GF-PAY-001 — Zevaro Fit Athletics & Gym",
    );

    // The page as the printer lays it out: A4 width, print styles.
    const sheet = await desk.context.newPage();
    try {
      await sheet.setViewportSize({ width: 794, height: 1123 });
      await sheet.setContent(printed.html);
      await sheet.emulateMedia({ media: "print" });
      const layout = await sheet.evaluate(() => ({
        card: document.querySelector(".gf-rcpt").getBoundingClientRect().width,
        page: document.documentElement.clientWidth,
        letterhead: document.querySelector(".zevaro-letterhead")?.innerText,
      }));
      assert.ok(
        layout.card > layout.page * 0.9,
        `the receipt spans the page: ${JSON.stringify(layout)}`,
      );
      assert.equal(
        layout.letterhead,
        "Ngong Road, Nairobi · Open 5am to 10pm",
      );
      const folder = process.env.E2E_SCREENSHOTS || "e2e-screenshots";
      mkdirSync(folder, { recursive: true });
      await sheet.screenshot({
        path: path.join(folder, "receipt-a4-print.png"),
        fullPage: true,
      });
      await sheet.pdf({
        path: path.join(folder, "receipt-a4.pdf"),
        preferCSSPageSize: true,
      });
    } finally {
      await sheet.close();
    }
    await dialog.getByRole("button", { name: "Close" }).click();

    await desk.page.reload();
    await desk.page
      .getByRole("button", { name: "Open receipt GF-PAY-001" })
      .click();
    dialog = desk.page.getByRole("dialog", { name: "Receipt GF-PAY-001" });
    await dialog.getByRole("button", { name: "Print A4" }).waitFor();
    assert.equal(
      await dialog
        .getByRole("group", { name: "Paper" })
        .getByRole("button", { name: "A4" })
        .getAttribute("aria-pressed"),
      "true",
    );
    await dialog.getByRole("button", { name: "Close" }).click();
  });

  it("reprints a receipt by its number and names a number that does not exist", async () => {
    const form = desk.page.getByRole("form", { name: "Reprint a receipt" });
    await form.getByLabel("Receipt number").fill("gf-pay-002");
    await form.getByRole("button", { name: "Open receipt" }).click();
    const dialog = desk.page.getByRole("dialog");
    await dialog
      .frameLocator("iframe.receipt-frame")
      .getByText("GF-PAY-002")
      .first()
      .waitFor();
    await dialog.getByRole("button", { name: "Close" }).click();

    await form.getByLabel("Receipt number").fill("GF-PAY-999");
    await form.getByRole("button", { name: "Open receipt" }).click();
    await desk.page
      .getByRole("dialog")
      .getByRole("alert")
      .getByText("Receipt not found.", { exact: true })
      .waitFor();
    await desk.page
      .getByRole("dialog")
      .getByRole("button", { name: "Close" })
      .click();
  });
});
