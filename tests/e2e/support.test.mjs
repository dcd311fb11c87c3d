// Support from inside the program: a ticket reaches the vendor (a fake on 127.0.0.1 that ZEVARO_API_BASE
// points at) and shows as sent with the vendor's reference; a provider request goes as a ticket of its
// own; an unexpected error of the interface is reported to the vendor, a few a minute at most; and with
// the vendor down a ticket is kept on this PC and shows as queued.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { startFakeProvider } from "./support/fake_provider.mjs";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";

const TICKETS = "/api/suite/support-ticket";
const ERRORS = "/api/suite/error-report";

describe("support", () => {
  let vendor;
  before(async () => {
    vendor = await startFakeProvider();
    vendor.answer(TICKETS, 200, { ok: true, ticket_ref: "ZV-TCK-1042" });
    vendor.answer(ERRORS, 200, { ok: true });
  });
  after(() => vendor?.close());

  const desk = withSession({
    env: () => ({ ZEVARO_API_BASE: vendor.url }),
    seed: async (api) => {
      await api.post("/api/zevaro/business-profile", { name: "Nairobi Iron Gym", email: "owner@iron.test" });
    },
  });
  const page = () => desk.page;
  const ticketForm = () => page().getByRole("form", { name: "Support ticket" });
  const tickets = () => page().getByRole("table", { name: "Support tickets" });
  const sentTickets = () => vendor.to(TICKETS).map((request) => JSON.parse(request.body));

  async function sendTicket(subject, message) {
    await ticketForm().getByLabel("Subject").fill(subject);
    await ticketForm().getByLabel("How can we help?").fill(message);
    await ticketForm().getByRole("button", { name: "Send to support" }).click();
  }

  it("sends a ticket to the vendor and lists it as sent with the vendor's reference", async () => {
    await desk.openScreen("Support", "support");
    await tickets().getByText("No tickets sent yet.").waitFor();
    // The sender starts out as the business profile's.
    assert.equal(await ticketForm().getByLabel("Your name").inputValue(), "Nairobi Iron Gym");
    assert.equal(await ticketForm().getByLabel("E-mail", { exact: true }).inputValue(), "owner@iron.test");
    await sendTicket("Receipt printer", "The receipt printer cuts the logo in half.");
    await ticketForm().getByText("Sent to the support team. Reference ZV-TCK-1042.", { exact: true }).waitFor();
    const row = tickets().getByRole("row", { name: /Receipt printer/ });
    await row.getByText("Sent", { exact: true }).waitFor();
    await row.getByText("ZV-TCK-1042").waitFor();
    const [ticket] = sentTickets();
    assert.equal(ticket.name, "Nairobi Iron Gym");
    assert.equal(ticket.email, "owner@iron.test");
    assert.equal(ticket.subject, "Receipt printer");
    assert.equal(ticket.message, "The receipt printer cuts the logo in half.");
    await captureBothSizes(page(), "support-sent");
  });

  it("shows the server's refusal of a ticket without a way to answer, and sends nothing", async () => {
    const sent = sentTickets().length;
    await ticketForm().getByLabel("E-mail", { exact: true }).fill("");
    await ticketForm().getByLabel("WhatsApp phone").fill("");
    await sendTicket("", "Nobody can reach me.");
    await ticketForm()
      .getByRole("alert")
      .getByText("Please include your email or WhatsApp phone so we can reply.", { exact: true })
      .waitFor();
    assert.equal(sentTickets().length, sent);
  });

  it("asks for a provider as a ticket of its own", async () => {
    const form = page().getByRole("form", { name: "Ask for a provider" });
    await form.getByLabel("Provider name").fill("Zuri SMS");
    await form.getByLabel("Country or region").fill("Kenya");
    await form.getByLabel("Your contact").fill("0712000111");
    await form.getByRole("button", { name: "Ask for this provider" }).click();
    await form.getByText("Sent to the support team. Reference ZV-TCK-1042.", { exact: true }).waitFor();
    const ticket = sentTickets().at(-1);
    assert.equal(ticket.subject, "[PROVIDER REQUEST] SMS: Zuri SMS (Kenya)");
    assert.equal(ticket.phone, "0712000111");
    assert.equal(ticket.name, "Nairobi Iron Gym");
    await tickets().getByRole("row", { name: /Zuri SMS/ }).getByText("Sent", { exact: true }).waitFor();
  });

  it("reports unexpected interface errors to the vendor, at most three a minute", async () => {
    const before = vendor.to(ERRORS).length;
    await page().evaluate(() => {
      for (let n = 1; n <= 5; n += 1) {
        setTimeout(() => {
          throw new Error(`Till total went missing ${n}`);
        });
      }
    });
    while (vendor.to(ERRORS).length < before + 3) await page().waitForTimeout(100);
    // Time for a fourth or fifth report to arrive, were any sent.
    await page().waitForTimeout(1500);
    const reports = vendor.to(ERRORS).slice(before).map((request) => JSON.parse(request.body));
    assert.deepEqual(
      reports.map((report) => report.error_message).sort(),
      ["Till total went missing 1", "Till total went missing 2", "Till total went missing 3"],
    );
    const [first] = reports;
    assert.equal(first.section, "support");
    assert.match(first.error_stack, /Till total went missing \d/);
    assert.match(first.url, /#\/support$/);
    assert.match(first.user_agent, /Chrome/);
    // The errors were raised on purpose: they are not the page's own faults.
    desk.problems.splice(0, desk.problems.length, ...desk.problems.filter((text) => !text.includes("Till total went missing")));
  });

  it("keeps a ticket on this PC and shows it as queued while the vendor is down", async () => {
    await vendor.close();
    await ticketForm().getByLabel("E-mail", { exact: true }).fill("owner@iron.test");
    await sendTicket("Day-end figures", "The day-end total looks off by one sale.");
    await ticketForm().getByText(/^Queued: the support service could not be reached/).waitFor();
    const row = tickets().getByRole("row", { name: /Day-end figures/ });
    await row.getByText("Queued", { exact: true }).waitFor();
    await row.getByText(/^TCK-LOCAL-\d{6}/).waitFor();
    await captureBothSizes(page(), "support-queued");
  });
});
