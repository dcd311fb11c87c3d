// Support tickets and the real zevaro-vendor: a ticket sent from the Support screen while the service is down
// is kept on this PC as queued; once the service is up, "Check for updates" runs the vendor cycle, whose
// ticket resend delivers it, so the ticket shows as sent and the service's admin page lists it.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { freePort } from "./support/program.mjs";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";
import { startVendorService } from "./support/vendor_service.mjs";
import { infoOf, waitUntil } from "./support/wait_until.mjs";

const SCREENSHOTS = process.env.E2E_SCREENSHOTS || path.resolve("e2e-screenshots");
const ADMIN_TOKEN = "e2e-admin-token-5521-kilele";
const SUBJECT = "Day-end figures";
const MESSAGE = "The day-end total looks off by one sale.";

describe("support tickets through the vendor service", () => {
  let vendorPort;
  let vendor;
  let localRef;
  before(async () => {
    // Chosen now, listened on later: the club program is told the address while the service is down.
    vendorPort = await freePort();
  });
  after(() => vendor?.stop());

  const desk = withSession({
    env: () => ({ ZEVARO_API_BASE: `http://127.0.0.1:${vendorPort}` }),
    seed: async (api) => {
      await api.post("/api/zevaro/business-profile", { name: "Kilele Fitness", email: "owner@kilele.test" });
    },
  });
  const page = () => desk.page;
  const ticketForm = () => page().getByRole("form", { name: "Support ticket" });
  const ticketRow = () => page().getByRole("table", { name: "Support tickets" }).getByRole("row", { name: /Day-end/ });

  it("keeps a ticket on this PC as queued while the vendor service is down", async () => {
    await desk.openScreen("Support", "support");
    await ticketForm().getByLabel("Subject").fill(SUBJECT);
    await ticketForm().getByLabel("How can we help?").fill(MESSAGE);
    await ticketForm().getByRole("button", { name: "Send to support" }).click();
    await ticketForm().getByText(/^Queued: the support service could not be reached/).waitFor();
    await ticketRow().getByText("Queued", { exact: true }).waitFor();
    localRef = await ticketRow().locator("code").innerText();
    assert.match(localRef, /^TCK-LOCAL-\d{6}/);
  });

  it("delivers the queued ticket when Check for updates runs the vendor cycle; the admin page lists it", async () => {
    vendor = await startVendorService({ port: vendorPort, adminToken: ADMIN_TOKEN });
    await desk.openScreen("Settings", "settings");
    const card = page().getByRole("region", { name: "Software version" });
    await card.getByRole("button", { name: "Check for updates" }).click();
    await card.getByText("Checking zevarocode.com for latest updates in background...").waitFor();
    await waitUntil("the ticket resent", async () => (await infoOf(desk.program.url)).tickets?.[0]?.synced === true);

    await desk.openScreen("Support", "support");
    await ticketRow().getByText("Sent", { exact: true }).waitFor();
    // A resent ticket keeps the reference it was given on this PC.
    assert.equal(await ticketRow().locator("code").innerText(), localRef);
    await captureBothSizes(page(), "vendor-support-resent");

    const admin = await desk.context.newPage();
    try {
      await admin.goto(`${vendor.url}/admin/`);
      await admin.getByLabel("Admin token").fill(ADMIN_TOKEN);
      await admin.getByRole("button", { name: "Sign in" }).click();
      await admin.getByRole("heading", { name: "Support tickets (1)" }).waitFor();
      const row = admin.getByRole("row", { name: new RegExp(SUBJECT) });
      for (const text of [SUBJECT, MESSAGE, "Kilele Fitness", "owner@kilele.test"]) {
        await row.getByRole("cell", { name: text, exact: true }).waitFor();
      }
      mkdirSync(SCREENSHOTS, { recursive: true });
      await admin.screenshot({ path: path.join(SCREENSHOTS, "vendor-admin-tickets.png") });
    } finally {
      await admin.close();
    }
  });
});
