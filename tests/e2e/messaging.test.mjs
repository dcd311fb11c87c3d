// Messages from the desk: an SMS through MSpace to a member found by name, sent with Ctrl+Enter while Enter
// only starts a new line; an e-mail through Resend with its subject; a provider's refusal shown in the
// server's words and written to the SMS log; WhatsApp opened on this PC with the number and text filled in;
// and a receipt sent as its 42-column text to the member's phone. The providers are fakes on 127.0.0.1 that
// the program reaches through ZEVARO_URL_MAP. Staff without the Create or Edit permission see the log and
// cannot send.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { startFakeProvider } from "./support/fake_provider.mjs";
import { captureBothSizes } from "./support/screenshots.mjs";
import { seedClub } from "./support/seed.mjs";
import { withSession } from "./support/session.mjs";
import { captureSmallPhone } from "./support/small_phone.mjs";
import { signInAt, turnStaffAccessOn } from "./support/staff.mjs";

const MSPACE_PATH = "/smsapi/v2/sendtext";
const MSPACE = { mspaceUsername: "clubdesk", mspaceApiKey: "ms-key-0123456789abcdef", mspaceSenderId: "ZEVAROFIT" };
const RESEND = { apiKey: "re_test_0123456789abcdef", fromEmail: "desk@club.test", fromName: "Zevaro Fit Desk" };
const SENT_111 = "MSpace Bulk SMS v2 dispatched: 1/1 recipient(s) confirmed (status 111).";

describe("messages", () => {
  let fake;
  before(async () => {
    fake = await startFakeProvider();
    fake.answer(MSPACE_PATH, 200, { message: [{ status: 111, recipient: "254712000111" }] });
    fake.answer("/emails", 200, { id: "email-1" });
  });
  after(() => fake?.close());

  const desk = withSession({
    env: () => ({
      ZEVARO_URL_MAP: `https://api.mspace.co.ke=${fake.url},https://api.resend.com=${fake.url}`,
    }),
    seed: async (api) => {
      await seedClub(api);
      await api.post("/api/zevaro/integrations", {
        ...MSPACE,
        smsProvider: "mspace",
        emailProvider: "resend",
        emailProviderConfig: RESEND,
      });
    },
  });
  const page = () => desk.page;
  const composer = () => page().getByRole("form", { name: "New message" });
  const smsLog = () => page().getByRole("table", { name: "SMS log" });
  const sentBody = (request) => JSON.parse(request.body);

  async function openMessages() {
    await desk.openScreen("Messages", "messages");
    await composer().waitFor();
  }

  it("sends an SMS to a member found by name with Ctrl+Enter, and Enter in the message only starts a line", async () => {
    await openMessages();
    await smsLog().getByText("No SMS sent yet.").waitFor();
    assert.equal(await composer().getByRole("button", { name: "SMS", exact: true }).getAttribute("aria-pressed"), "true");

    const recipient = composer().getByRole("combobox", { name: "Recipient" });
    await recipient.fill("Achieng");
    await page().getByRole("listbox", { name: "Members found" }).getByRole("option").first().waitFor();
    await recipient.press("ArrowDown");
    await recipient.press("Enter");
    assert.equal(await recipient.inputValue(), "0712000111", "picking the member fills the phone");
    await composer().getByText(/Achieng Otieno \(GF-\d+\)/).waitFor();
    const message = composer().getByLabel("Message");
    assert.equal(await message.evaluate((field) => field === document.activeElement), true, "Enter moves on to the message");

    await message.pressSequentially("Hello Achieng,");
    await message.press("Enter");
    await message.pressSequentially("your plan renews on Friday.");
    assert.equal(fake.to(MSPACE_PATH).length, 0, "Enter in the message sent it");
    await composer().getByText("42 characters · 1 SMS").waitFor();

    await message.press("Control+Enter");
    await composer().getByRole("status").getByText(SENT_111, { exact: true }).waitFor();
    const [request] = fake.to(MSPACE_PATH);
    assert.equal(request.method, "POST");
    assert.equal(request.headers.apikey, MSPACE.mspaceApiKey);
    assert.deepEqual(sentBody(request), {
      username: MSPACE.mspaceUsername,
      senderId: MSPACE.mspaceSenderId,
      recipient: "0712000111",
      message: "Hello Achieng,\nyour plan renews on Friday.",
    });
    // The form starts clean for the next message, and the log was loaded again with this send at its top.
    assert.equal(await recipient.inputValue(), "");
    assert.equal(await message.inputValue(), "");
    const newest = smsLog().locator("tbody tr").first();
    await newest.getByText("Sent (111)").waitFor();
    assert.match(await newest.innerText(), /MSpace Bulk SMS v2[\s\S]*1[\s\S]*1\/1 message\(s\) accepted by MSpace v2/);

    const { phoneOverflow } = await captureBothSizes(page(), "messages");
    assert.equal(phoneOverflow, 0, "the Messages screen is wider than the phone screen");
    assert.equal(await captureSmallPhone(page(), "messages"), 0);
  });

  it("sends an e-mail through the e-mail provider with its subject, and keeps it out of the SMS log", async () => {
    await openMessages();
    const logRows = await smsLog().locator("tbody tr").count();
    await composer().getByRole("button", { name: "E-mail", exact: true }).click();
    await composer().getByLabel("E-mail address").fill("brian@example.test");
    await composer().getByLabel("Subject").fill("Your locker");
    await composer().getByLabel("Message").fill("Locker 12 is yours from Monday.");
    await composer().getByText("31 characters", { exact: true }).waitFor();
    await composer().getByRole("button", { name: "Send" }).click();
    await composer().getByRole("status").getByText("Email sent cleanly!", { exact: true }).waitFor();

    const [request] = fake.to("/emails");
    assert.equal(request.headers.authorization, `Bearer ${RESEND.apiKey}`);
    assert.deepEqual(sentBody(request), {
      from: `${RESEND.fromName} <${RESEND.fromEmail}>`,
      to: ["brian@example.test"],
      subject: "Your locker",
      text: "Locker 12 is yours from Monday.",
    });
    assert.equal(await smsLog().locator("tbody tr").count(), logRows);
  });

  // Each refusal shows in the server's words; MSpace's is written to the log as well.
  for (const { name, channel, path, fill, error, logged } of [
    {
      name: "MSpace",
      channel: "SMS",
      path: MSPACE_PATH,
      fill: async () => composer().getByRole("combobox", { name: "Recipient" }).fill("0722000222"),
      error: "Could not send via MSpace (error 401). Check your Username, Secret Key, and Sender ID.",
      logged: "Failed (HTTP 401)",
    },
    {
      name: "the e-mail provider",
      channel: "E-mail",
      path: "/emails",
      fill: async () => {
        await composer().getByLabel("E-mail address").fill("cynthia@example.test");
      },
      error: "Could not send email (code 401). Please check your email settings.",
    },
    {
      name: "the GSM modem without a port",
      channel: "SMS by GSM modem",
      fill: async () => composer().getByRole("combobox", { name: "Recipient" }).fill("0744000444"),
      error: "No GSM modem port is selected. Choose the modem's port in the settings, or Click Scan Connected Hardware Now.",
    },
  ]) {
    it(`shows the refusal of ${name} as the server words it and keeps what was typed`, async () => {
      if (path) fake.answer(path, 401, { error: "unauthorised" });
      await openMessages();
      await composer().getByRole("button", { name: channel, exact: true }).click();
      await fill();
      await composer().getByLabel("Message").fill("Reminder: the gym closes at 6 pm today.");
      await composer().getByRole("button", { name: "Send" }).click();
      await composer().getByRole("alert").getByText(error, { exact: true }).waitFor();
      assert.equal(await composer().getByLabel("Message").inputValue(), "Reminder: the gym closes at 6 pm today.");
      if (logged) await smsLog().locator("tbody tr").first().getByText(logged).waitFor();
      await captureBothSizes(page(), `messages-refused-${channel.replace(/\W+/g, "-").toLowerCase()}`);
    });
  }

  it("opens WhatsApp on this PC with the member's number and the text, without a provider", async () => {
    await page().evaluate(() => {
      window.__opened = [];
      window.open = (url) => {
        window.__opened.push(url);
        return null;
      };
    });
    await openMessages();
    const before = fake.requests.length;
    await composer().getByRole("button", { name: "WhatsApp", exact: true }).click();
    await composer().getByRole("combobox", { name: "Recipient" }).fill("0733 000 333");
    await composer().getByLabel("Message").fill("See you at 7 & bring water!");
    await composer().getByLabel("Message").press("Control+Enter");
    const status = composer().getByRole("status");
    await status.getByText("Opening WhatsApp directly.").waitFor();
    const link = "https://wa.me/254733000333?text=See%20you%20at%207%20%26%20bring%20water!";
    assert.deepEqual(await page().evaluate(() => window.__opened), [link]);
    assert.equal(await status.getByRole("link", { name: "Open WhatsApp" }).getAttribute("href"), link);
    assert.equal(fake.requests.length, before, "WhatsApp on this PC reached a provider");
  });

  it("sends a receipt's printer text to the member's phone from the payments list", async () => {
    const payment = (await desk.api.state()).payments.find(
      (row) => row.member_name === "Achieng Otieno" && row.category === "Membership",
    );
    const thermal = await (await fetch(`${desk.program.url}/api/receipt/${payment.receipt_no}?format=thermal`)).text();
    await desk.openScreen("Payments", "payments");
    await page()
      .getByRole("table", { name: "Latest payments" })
      .getByRole("button", { name: `Open receipt ${payment.receipt_no}` })
      .click();
    const dialog = page().getByRole("dialog", { name: `Receipt ${payment.receipt_no}` });
    await dialog.getByRole("button", { name: "Send receipt" }).click();
    const form = dialog.getByRole("form", { name: "Send receipt" });
    assert.equal(await form.getByRole("combobox", { name: "Recipient" }).inputValue(), "0712000111");
    const overflow = await captureSmallPhone(page(), "receipt-send", form);
    assert.equal(overflow, 0, "the receipt's send form is wider than a phone");

    fake.answer(MSPACE_PATH, 200, { message: [{ status: 111 }] });
    const sentBefore = fake.to(MSPACE_PATH).length;
    await form.getByRole("button", { name: "Send receipt" }).click();
    await form.getByRole("status").getByText(SENT_111, { exact: true }).waitFor();
    const sent = fake.to(MSPACE_PATH).slice(sentBefore);
    assert.equal(sent.length, 1);
    assert.equal(sentBody(sent[0]).recipient, "0712000111");
    assert.equal(sentBody(sent[0]).message, thermal.trim(), "the SMS is not the receipt's printer text");
    assert.match(thermal, new RegExp(payment.receipt_no));
  });
});

describe("messages with staff access on", () => {
  // May open the screen, may not write records.
  const READER = {
    name: "Grace Reader",
    username: "grace",
    roleId: "viewer",
    pin: "2468",
    useCustomPermissions: true,
    allowedViews: ["messages"],
    allowedSuiteTabs: [],
    actions: { canPrint: true },
  };
  const desk = withSession({ seed: (api) => turnStaffAccessOn(api, [READER]) });

  it("shows the log to staff who may not send, with the form shut and the reason given", async () => {
    const page = desk.page;
    await signInAt(page, `${READER.name} (${READER.username})`, READER.pin);
    await page.locator("main[data-screen]").waitFor();
    await desk.openScreen("Messages", "messages");
    await page.getByText("Sending messages needs the Create or Edit permission.").waitFor();
    const composer = page.getByRole("form", { name: "New message" });
    assert.equal(await composer.getByRole("button", { name: "Send" }).isDisabled(), true);
    assert.equal(await composer.getByLabel("Message").isDisabled(), true);
    await page.getByRole("table", { name: "SMS log" }).getByText("No SMS sent yet.").waitFor();
  });
});
