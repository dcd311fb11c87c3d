// Renewal reminders from the Messages screen: the club opts in, writes its template with the field chips and
// sees a sample, and "Send reminders now" first lists who would be messaged with the exact text, then sends
// through MSpace (a fake on 127.0.0.1 reached through ZEVARO_URL_MAP). Only the member whose plan ends within
// the alert window and who has a phone is due; once sent, nobody is due again for that expiry. A template the
// server refuses is answered in the server's words, and staff without the Settings permission only read.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { startFakeProvider } from "./support/fake_provider.mjs";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";
import { captureSmallPhone } from "./support/small_phone.mjs";
import { signInAt, turnStaffAccessOn } from "./support/staff.mjs";

const MSPACE_PATH = "/smsapi/v2/sendtext";
const MSPACE = { mspaceUsername: "clubdesk", mspaceApiKey: "ms-key-0123456789abcdef", mspaceSenderId: "ZEVAROFIT" };
const PLAN = "Monthly Gold";
const DUE = { name: "Mary Achieng", phone: "0712345678" };
// A send time late in the day, so the daily run does not go out on its own while the test works.
const SEND_TIME = "23:59";

const pad = (n) => String(n).padStart(2, "0");
function localDate(offsetDays) {
  const date = new Date();
  date.setDate(date.getDate() + offsetDays);
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

// Three members on a 30-day plan, against a 7-day alert window: one ends in 2 days with a phone (due), one
// ends in 30 days (not yet), one ends in 2 days without a phone (nothing to text).
async function seedReminderClub(api) {
  await api.post("/api/settings", { expiry_alert_days: 7 });
  const plan = await api.post("/api/plan", { name: PLAN, category: "Membership", duration_days: 30, price: 3000 });
  const members = {};
  for (const [full_name, phone, start_date] of [
    [DUE.name, DUE.phone, localDate(-28)],
    ["Peter Mwangi", "0722000222", localDate(0)],
    ["Joseph Kariuki", "", localDate(-28)],
  ]) {
    const { member } = await api.post("/api/member", {
      full_name,
      phone,
      plan_id: plan.plan_id,
      start_date,
      payment_method: "Cash",
      locker_no: "",
      emergency_contact: "",
    });
    members[full_name] = member;
  }
  assert.equal(members[DUE.name].expiry_date, localDate(2), "the due member's plan does not end in 2 days");
  return members;
}

describe("renewal reminders", () => {
  let fake;
  let members;
  before(async () => {
    fake = await startFakeProvider();
    fake.answer(MSPACE_PATH, 200, { message: [{ status: 111, recipient: "254712345678" }] });
  });
  after(() => fake?.close());

  const desk = withSession({
    env: () => ({ ZEVARO_URL_MAP: `https://api.mspace.co.ke=${fake.url}` }),
    seed: async (api) => {
      members = await seedReminderClub(api);
      await api.post("/api/zevaro/integrations", { ...MSPACE, smsProvider: "mspace" });
    },
  });
  const page = () => desk.page;
  const card = () => page().getByRole("region", { name: "Renewal reminders" });
  const form = () => card().getByRole("form", { name: "Reminder settings" });
  const template = () => form().getByLabel("Message template");
  const chip = (name) => form().getByRole("group", { name: "Insert a field" }).getByRole("button", { name: `{${name}}` });
  const savedSettings = async () => (await desk.api.get("/api/zevaro/reminders")).settings;

  async function openMessages() {
    await desk.openScreen("Messages", "messages");
    await template().waitFor();
  }

  it("opts in, previews exactly the member who is due with the rendered text, sends once and then finds nobody", async () => {
    const expiry = localDate(2);
    const expected = `Hi Mary, your ${PLAN} plan ends on ${expiry} (2 days left). Renew at the desk.`;
    await openMessages();
    assert.equal(await form().getByRole("switch", { name: "Send renewal reminders" }).isChecked(), false);

    // The chips put each field where the cursor stands; the sample fills them for a made-up member.
    await form().getByRole("switch", { name: "Send renewal reminders" }).check();
    await form().getByLabel("Channel").selectOption({ label: "SMS (provider)" });
    await form().getByLabel("Daily send time").fill(SEND_TIME);
    await template().fill("Hi ");
    await template().press("End");
    await chip("firstName").click();
    await template().pressSequentially(", your ");
    await chip("plan").click();
    await template().pressSequentially(" plan ends on ");
    await chip("expiryDate").click();
    await template().pressSequentially(" ( days left).");
    // A chip goes where the cursor stands, not at the end.
    await template().evaluate((box) => box.setSelectionRange(box.value.indexOf("( ") + 1, box.value.indexOf("( ") + 1));
    await chip("daysLeft").click();
    assert.equal(await template().inputValue(), "Hi {firstName}, your {plan} plan ends on {expiryDate} ({daysLeft} days left).");
    const sample = form().getByRole("status", { name: /^Sample for Jane Wanjiru/ });
    assert.equal(
      await sample.innerText(),
      `Hi Jane, your ${PLAN} plan ends on ${localDate(3)} (3 days left).`,
    );
    await form().getByRole("button", { name: "Save reminder settings" }).click();
    await form().getByText("Reminder settings saved.").waitFor();
    assert.deepEqual(await savedSettings(), {
      enabled: true,
      channel: "sms",
      template: "Hi {firstName}, your {plan} plan ends on {expiryDate} ({daysLeft} days left).",
      sendTime: SEND_TIME,
    });

    // An edit not yet saved is saved before the preview, which reads the saved template.
    await template().press("End");
    await template().pressSequentially(" Renew at the desk.");
    await card().getByRole("button", { name: "Send reminders now" }).click();
    const preview = card().getByRole("region", { name: /^Due on / });
    await preview.getByText("Your changes to the settings were saved first.").waitFor();
    assert.match(await preview.getByRole("heading").innerText(), new RegExp(`Due on ${localDate(0)}, by SMS \\(provider\\)`));
    const rows = preview.getByRole("table", { name: "Reminders due" }).locator("tbody tr");
    assert.equal(await rows.count(), 1, "someone other than the due member would be messaged");
    const row = rows.first();
    for (const text of [DUE.name, members[DUE.name].member_no, DUE.phone, PLAN, expiry, "2 days before expiry"])
      await row.getByText(text, { exact: true }).waitFor();
    assert.equal(await row.locator("td.reminder-message").innerText(), expected);
    assert.equal(fake.to(MSPACE_PATH).length, 0, "the preview sent a message");
    const { phoneOverflow } = await captureBothSizes(page(), "reminders-preview");
    assert.equal(phoneOverflow, 0, "the reminder preview is wider than the phone screen");

    await preview.getByRole("button", { name: "Send 1 reminder" }).click();
    await card().getByText("1 reminder sent, 0 failed.").waitFor();
    const sent = fake.to(MSPACE_PATH);
    assert.equal(sent.length, 1, "not exactly one message went out");
    const body = JSON.parse(sent[0].body);
    assert.equal(body.recipient, DUE.phone);
    assert.equal(body.message, expected);

    const newest = card().getByRole("table", { name: "Reminder log" }).locator("tbody tr").first();
    await newest.getByText("sent", { exact: true }).waitFor();
    assert.match(await newest.innerText(), new RegExp(`${DUE.name}[\\s\\S]*${expiry}[\\s\\S]*Before expiry[\\s\\S]*SMS \\(provider\\)`));
    const logged = await captureBothSizes(page(), "reminders-sent");
    assert.equal(logged.phoneOverflow, 0, "the reminder log is wider than the phone screen");
    assert.equal(await captureSmallPhone(page(), "reminders-sent"), 0);

    // The same expiry is never reminded of twice.
    await card().getByRole("button", { name: "Send reminders now" }).click();
    const again = card().getByRole("region", { name: /^Due on / });
    await again.getByText("Nobody is due a reminder today.").waitFor();
    assert.equal(await again.getByRole("button", { name: /^Send \d/ }).count(), 0);
    await again.getByRole("button", { name: "Close" }).click();
    await card().getByRole("button", { name: "Send reminders now" }).waitFor();
    assert.equal(fake.to(MSPACE_PATH).length, 1);
  });

  // Last, since it leaves the form with an unsaved change.
  it("answers a template the server refuses in its own words, keeps what was typed and the saved settings", async () => {
    const stored = await savedSettings();
    const refused = { ...stored, template: "   " };
    const reply = await fetch(`${desk.program.url}/api/zevaro/reminders/settings`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(refused),
    });
    assert.equal(reply.status, 422);
    const { error } = await reply.json();
    assert.ok(error, "the server gave no reason");

    await openMessages();
    await template().fill(refused.template);
    await form().getByRole("button", { name: "Save reminder settings" }).click();
    await form().getByRole("alert").getByText(error, { exact: true }).waitFor();
    assert.equal(await template().inputValue(), refused.template);
    assert.equal(await form().getByRole("status", { name: /^Sample for/ }).innerText(), "(empty message)");

    // The preview reads the saved settings, so it is not asked for while the edit cannot be saved.
    await card().getByRole("button", { name: "Send reminders now" }).click();
    await card().getByText("The settings above could not be saved, so no list was made.").waitFor();
    assert.equal(await card().getByRole("table", { name: "Reminders due" }).count(), 0);
    assert.deepEqual(await savedSettings(), stored, "a refused save changed the saved settings");
    await captureBothSizes(page(), "reminders-refused");
  });
});

describe("renewal reminders with staff access on", () => {
  // May open the Messages screen, may not change settings.
  const READER = {
    name: "Grace Reader",
    username: "grace",
    roleId: "viewer",
    pin: "2468",
    useCustomPermissions: true,
    allowedViews: ["messages"],
    allowedSuiteTabs: [],
    actions: { canCreate: true, canEdit: true },
  };
  const desk = withSession({ seed: (api) => turnStaffAccessOn(api, [READER]) });

  it("shows the settings and the log to staff without the Settings permission, with no way to change or send", async () => {
    const page = desk.page;
    await signInAt(page, `${READER.name} (${READER.username})`, READER.pin);
    await page.locator("main[data-screen]").waitFor();
    await desk.openScreen("Messages", "messages");
    const card = page.getByRole("region", { name: "Renewal reminders" });
    await card.getByText("Changing renewal reminders needs the Settings permission.").waitFor();
    assert.equal(await card.getByRole("switch", { name: "Send renewal reminders" }).isDisabled(), true);
    assert.equal(await card.getByLabel("Message template").isDisabled(), true);
    assert.equal(await card.getByRole("button", { name: "Save reminder settings" }).count(), 0);
    assert.equal(await card.getByRole("button", { name: "Send reminders now" }).count(), 0);
    await card.getByRole("table", { name: "Reminder log" }).getByText("No reminders sent yet.").waitFor();
  });
});
