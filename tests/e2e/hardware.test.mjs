// The Suite's Hardware page and the receipt printer: a scan that lists the CUPS queues with the default and
// offline marks, the receipt printer chosen from it and saved alone among the integration settings, a test
// page, a receipt printed as its 42-column text, and the cash drawer opened after a cash sale only when this
// PC asks for it, a drawer that fails leaving the sale made. lp and lpstat are fakes first on the program's
// PATH (support/fake_printer.mjs).
import assert from "node:assert/strict";
import { after, describe, it } from "node:test";
import { LP_REFUSAL, OFFICE_QUEUE, RECEIPT_QUEUE, fakePrinterCommands } from "./support/fake_printer.mjs";
import { captureBothSizes } from "./support/screenshots.mjs";
import { seedClub } from "./support/seed.mjs";
import { withSession } from "./support/session.mjs";
import { captureSmallPhone } from "./support/small_phone.mjs";

const DRAWER_PULSE = Buffer.from([0x1b, 0x70, 0x00, 0x19, 0xfa, 0x00]);
const MSPACE_USER = "clubdesk";

// What a text job printed, as lines: the spool file has CRLF line ends and a final one.
const printedLines = (job) => job.file.toString("utf8").replace(/\r\n$/, "").split("\r\n");

describe("hardware", () => {
  const printers = fakePrinterCommands();
  const desk = withSession({
    env: printers.env,
    seed: async (api) => {
      await seedClub(api);
      await api.post("/api/zevaro/integrations", { mspaceUsername: MSPACE_USER, simNetwork: "Safaricom" });
    },
  });
  after(() => printers.remove());
  const page = () => desk.page;
  const scanCard = () => page().getByRole("region", { name: "Connected hardware" });
  const choices = () => page().getByRole("form", { name: "Printer and modem" });
  const jobsSince = (count) => printers.printed().slice(count);

  async function openHardwarePage() {
    await desk.openScreen("Suite", "suite");
    await page().getByRole("navigation", { name: "Suite pages" }).getByRole("link", { name: "Hardware" }).click();
    await scanCard().waitFor();
  }

  it("scans the printers with their default and offline marks, and saves the receipt printer alone", async () => {
    await openHardwarePage();
    await scanCard().getByText("Scan to list the printers and GSM modems of this PC.").waitFor();
    await scanCard().getByRole("button", { name: "Scan connected hardware" }).click();
    await scanCard().getByText(/^Last scan \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.$/).waitFor();

    const table = scanCard().getByRole("table", { name: "Printers" });
    const receiptRow = table.getByRole("row", { name: new RegExp(RECEIPT_QUEUE) });
    const officeRow = table.getByRole("row", { name: new RegExp(OFFICE_QUEUE) });
    assert.match(await receiptRow.innerText(), /System default[\s\S]*usb:\/\/EPSON\/TM-T20III[\s\S]*Ready/);
    assert.match(await officeRow.innerText(), /Offline/);
    assert.doesNotMatch(await officeRow.innerText(), /System default/);

    const printer = choices().getByLabel("Receipt printer");
    assert.deepEqual(await printer.locator("option").allInnerTexts(), [
      "This PC's default printer",
      RECEIPT_QUEUE,
      OFFICE_QUEUE,
    ]);
    const before = (await desk.api.get("/api/zevaro/info")).integrations;
    await printer.selectOption(RECEIPT_QUEUE);
    await choices().getByRole("button", { name: "Save printer and modem" }).click();
    await choices().getByRole("status").waitFor();
    await receiptRow.getByText("Receipt printer").waitFor();

    const stored = (await desk.api.get("/api/zevaro/info")).integrations;
    assert.equal(stored.defaultPrinter, RECEIPT_QUEUE);
    for (const key of Object.keys(before).filter((name) => name !== "defaultPrinter")) {
      assert.deepEqual(stored[key], before[key], `saving the printer changed ${key}`);
    }
    assert.equal(stored.mspaceUsername, MSPACE_USER);
    assert.equal(stored.simNetwork, "Safaricom");
    assert.equal(await choices().getByRole("button", { name: "Save printer and modem" }).isDisabled(), true);

    const { phoneOverflow } = await captureBothSizes(page(), "suite-hardware");
    assert.equal(phoneOverflow, 0, "the hardware page is wider than the phone screen");
    assert.equal(await captureSmallPhone(page(), "suite-hardware"), 0);
  });

  it("prints the test page on the chosen printer and shows lp's refusal in the server's words", async () => {
    await openHardwarePage();
    const done = printers.printed().length;
    await page().getByRole("button", { name: "Print test page" }).click();
    await page().getByText(`Sent print job cleanly to ${RECEIPT_QUEUE}.`, { exact: true }).waitFor();
    const [job] = jobsSince(done);
    assert.ok(job.args.includes("-d") && job.args[job.args.indexOf("-d") + 1] === RECEIPT_QUEUE, job.args.join(" "));
    assert.ok(printedLines(job).includes("Hardware printer communication verified!"), printedLines(job).join("\n"));
    assert.ok(printedLines(job).includes(`Printer     : ${RECEIPT_QUEUE}`));

    printers.failNext();
    await page().getByRole("button", { name: "Print test page" }).click();
    await page()
      .getByRole("alert")
      .getByText(`Printer spooler could not dispatch job (${LP_REFUSAL}). Check that a printer is connected and online.`)
      .waitFor();
  });

  it("prints a receipt's 42-column text on the receipt printer from the payments list", async () => {
    const payment = (await desk.api.state()).payments.find(
      (row) => row.member_name === "Brian Kamau" && row.category === "Membership",
    );
    const thermal = await (await fetch(`${desk.program.url}/api/receipt/${payment.receipt_no}?format=thermal`)).text();
    await desk.openScreen("Payments", "payments");
    await page()
      .getByRole("table", { name: "Latest payments" })
      .getByRole("button", { name: `Open receipt ${payment.receipt_no}` })
      .click();
    const dialog = page().getByRole("dialog", { name: `Receipt ${payment.receipt_no}` });
    const done = printers.printed().length;
    await dialog.getByRole("button", { name: "Print to receipt printer" }).click();
    await dialog.getByText(`Sent print job cleanly to ${RECEIPT_QUEUE}.`, { exact: true }).waitFor();

    const [job] = jobsSince(done);
    assert.equal(job.args[job.args.indexOf("-d") + 1], RECEIPT_QUEUE, "not printed on the saved receipt printer");
    assert.equal(job.args[job.args.indexOf("-t") + 1], `Receipt ${payment.receipt_no}`);
    assert.deepEqual(printedLines(job), thermal.split("\r\n"));
    assert.ok(printedLines(job).every((line) => line.length <= 42), "a printed line is wider than the roll");
    await captureBothSizes(page(), "receipt-print");
    await dialog.getByRole("button", { name: "Close" }).click();
  });

  it("opens the cash drawer after a cash sale when this PC asks for it, never for M-Pesa, and keeps a sale whose drawer failed", async () => {
    const tile = (name) =>
      page().getByRole("group", { name: "Items for sale" }).getByRole("button", { name: new RegExp(`^${name}`) });
    const sale = () => page().getByRole("form", { name: "Sale" });
    const sell = async (method) => {
      await desk.openScreen("Point of sale", "pos");
      await tile("Whey Protein 2kg").click();
      await sale().getByLabel("Payment method").selectOption(method);
      await sale().getByRole("button", { name: "Charge" }).click();
      const receipt = page().getByRole("dialog", { name: /^Receipt GF-SALE-/ });
      await receipt.waitFor();
      const number = (await receipt.getAttribute("aria-label")).replace("Receipt ", "");
      await receipt.getByRole("button", { name: "Close" }).click();
      return number;
    };
    const drawerJobs = (since) => jobsSince(since).filter((job) => job.args.includes("raw"));
    const drawerCalls = [];
    page().on("request", (request) => {
      if (request.url().endsWith("/api/zevaro/hardware/cash-drawer")) drawerCalls.push(request.url());
    });
    const drawerAnswer = () =>
      page().waitForResponse((response) => response.url().endsWith("/api/zevaro/hardware/cash-drawer"));

    // Off until this PC turns it on.
    await sell("Cash");
    assert.deepEqual(drawerCalls, []);

    await openHardwarePage();
    const afterCash = page().getByLabel("Open the cash drawer after a cash sale (this PC only)");
    await afterCash.check();
    assert.equal(await page().evaluate(() => localStorage.getItem("zevaro.cashDrawerAfterCashSale")), "on");

    const done = printers.printed().length;
    const opened = drawerAnswer();
    await sell("Cash");
    assert.equal((await opened).status(), 200);
    const [pulse, ...more] = drawerJobs(done);
    assert.deepEqual(more, []);
    assert.deepEqual(pulse.file, DRAWER_PULSE, "the drawer pulse was not sent byte for byte");
    assert.equal(pulse.args[pulse.args.indexOf("-d") + 1], RECEIPT_QUEUE);

    const callsBefore = drawerCalls.length;
    await sell("M-Pesa");
    await sell("Card");
    assert.equal(drawerCalls.length, callsBefore, "the drawer opened for a sale not paid in cash");

    printers.failNext();
    const salesBefore = (await desk.api.state()).payments.length;
    const number = await sell("Cash");
    await page()
      .locator(".toasts")
      .getByText(/^The sale is saved, but the cash drawer did not open: Printer spooler could not dispatch job/)
      .waitFor();
    await page().getByRole("region", { name: "Last sale" }).getByText(new RegExp(number)).waitFor();
    assert.equal((await desk.api.state()).payments.length, salesBefore + 1, "the sale is not kept");
    await captureBothSizes(page(), "till-drawer-failed");
  });
});
