// The Suite screen's settings: provider credentials that the page shows only as a mask once saved (and the
// settings file holds only sealed), kept, replaced and cleared; the business profile; the test notification
// in the header's alert list; and the same pages for staff without the Settings permission.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { describe, it } from "node:test";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";
import { captureSmallPhone } from "./support/small_phone.mjs";
import { OWNER, signInAt, turnStaffAccessOn } from "./support/staff.mjs";

const PAYSTACK_SECRET = "sk_test_4eC39HqLyjWDarjtT1zdp7dc";
const NEW_PAYSTACK_SECRET = "sk_live_9Xq2Lm7Rt5Wv3Zb8";
const TWILIO_TOKEN = "tw-auth-5f1e9c0d7b2a";
const SAVED = "Saved Paystack, MSpace Bulk SMS & Hardware preferences.";

const dataFile = (desk, name) => path.join(desk.program.appDir, "data", name);
const readJsonFile = (desk, name) => JSON.parse(readFileSync(dataFile(desk, name), "utf8"));

// Everything the page holds: its markup and what its boxes hold (a typed value is not in the markup).
const pageContent = (page) =>
  page.evaluate(() =>
    [document.documentElement.outerHTML, ...[...document.querySelectorAll("input, textarea")].map((box) => box.value)].join(
      "\n",
    ),
  );

async function openSuitePage(desk, label) {
  await desk.openScreen("Suite", "suite");
  await desk.page.getByRole("navigation", { name: "Suite pages" }).getByRole("link", { name: label }).click();
}

describe("suite settings", () => {
  const desk = withSession();
  const page = () => desk.page;
  const form = () => page().getByRole("form", { name: "Integration settings" });
  const secret = (label) => form().getByRole("group", { name: label, exact: true });

  const save = async () => {
    const reply = page().waitForResponse((response) => response.url().endsWith("/api/zevaro/integrations"));
    await form().getByRole("button", { name: "Save integrations" }).click();
    assert.equal((await reply).status(), 200);
  };

  const assertNoSecretShown = async (...secrets) => {
    const content = await pageContent(page());
    for (const text of secrets) assert.ok(!content.includes(text), `the page shows ${text}`);
  };

  it("saves a key and a provider token that the page then shows only masked, after a reload too", async () => {
    await openSuitePage(desk, "Integrations");
    await form().getByLabel("Paystack public key").fill("pk_test_1234");
    await secret("Paystack secret key").getByLabel("Paystack secret key").fill(PAYSTACK_SECRET);
    await form().getByLabel("SMS provider").selectOption("twilio");
    await form().getByLabel("Twilio Account SID").fill("AC123");
    await secret("Twilio Auth token").getByLabel("Twilio Auth token").fill(TWILIO_TOKEN);
    await form().getByLabel("Twilio From number").fill("+254700000001");
    await save();
    await page().getByText(SAVED).first().waitFor();

    for (const when of ["after the save", "after a reload"]) {
      if (when === "after a reload") {
        await page().reload();
        await form().waitFor();
      }
      await secret("Paystack secret key").getByText("••••p7dc").waitFor();
      await secret("Twilio Auth token").getByText("••••7b2a").waitFor();
      assert.equal(await form().getByLabel("SMS provider").inputValue(), "twilio", when);
      assert.equal(await form().getByLabel("Twilio Account SID").inputValue(), "AC123", when);
      // Nor the server's mask, which begins with the key's first characters.
      await assertNoSecretShown(PAYSTACK_SECRET, TWILIO_TOKEN, "sk_t", "tw-a");
    }

    const fileText = readFileSync(dataFile(desk, "zevaro_integrations.json"), "utf8");
    for (const text of [PAYSTACK_SECRET, TWILIO_TOKEN]) assert.ok(!fileText.includes(text), "a key in clear on disk");
    const stored = JSON.parse(fileText);
    assert.match(stored.paystackSecretKey, /^zvp1:/);
    assert.match(stored.smsProviderConfig.authToken, /^zvp1:/);
    assert.equal(stored.paystackPublicKey, "pk_test_1234");
    assert.equal(stored.emailProviderConfig, undefined, "the untouched e-mail provider got an empty configuration");

    const { phoneOverflow } = await captureBothSizes(page(), "suite-integrations");
    assert.equal(phoneOverflow, 0, "the integrations page is wider than the phone screen");
    assert.equal(await captureSmallPhone(page(), "suite-integrations"), 0);
  });

  it("keeps a stored key through a save that leaves it alone, replaces it, and clears it", async () => {
    await form().getByLabel("Paystack public key").fill("pk_test_5678");
    await save();
    let view = (await desk.api.get("/api/zevaro/info")).integrations;
    assert.equal(view.paystackPublicKey, "pk_test_5678");
    assert.equal(view.paystackSecretMask, "sk_t...p7dc", "the untouched key is kept");
    assert.equal(view.smsProviderConfig.authTokenMask, "tw-a...7b2a", "the untouched token is kept");

    await form().getByRole("button", { name: "Replace Paystack secret key" }).click();
    await secret("Paystack secret key").getByLabel("Paystack secret key").fill(NEW_PAYSTACK_SECRET);
    await save();
    await secret("Paystack secret key").getByText("••••3Zb8").waitFor();
    await assertNoSecretShown(NEW_PAYSTACK_SECRET, "sk_l");

    await form().getByRole("button", { name: "Clear Paystack secret key" }).click();
    await secret("Paystack secret key").getByText("Cleared when you save").waitFor();
    await form().getByRole("button", { name: "Clear Twilio Auth token" }).click();
    await save();
    await secret("Paystack secret key").getByPlaceholder("Not set").waitFor();
    await secret("Twilio Auth token").getByPlaceholder("Not set").waitFor();

    const stored = readJsonFile(desk, "zevaro_integrations.json");
    assert.equal(stored.paystackSecretKey, "");
    assert.equal(stored.smsProviderConfig.authToken, "");
    assert.equal(stored.smsProviderConfig.accountSid, "AC123", "the provider's other settings stay");
    view = (await desk.api.get("/api/zevaro/info")).integrations;
    assert.equal(view.paystackSecretConfigured, false);
  });

  it("saves the business profile, which a reload shows again", async () => {
    const details = [
      ["Business name", "Zevaro Fitness Ltd"],
      ["Tax PIN", "P051234567X"],
      ["Phone", "0712000111"],
      ["E-mail", "desk@zevaro.example"],
      ["Address", "Ngong Road, Nairobi"],
    ];
    await openSuitePage(desk, "Business profile");
    const profile = () => page().getByRole("form", { name: "Business profile" });
    for (const [label, value] of details) await profile().getByLabel(label).fill(value);
    await profile().getByRole("button", { name: "Save business profile" }).click();
    await page().getByText("Business details & Tax PIN saved.").waitFor();

    await page().reload();
    await profile().waitFor();
    for (const [label, value] of details) {
      assert.equal(await profile().getByLabel(label).inputValue(), value, label);
    }
    const stored = readJsonFile(desk, "zevaro_business.json");
    assert.equal(stored.name, "Zevaro Fitness Ltd");
    assert.equal(stored.kraPin, "P051234567X");
    const { phoneOverflow } = await captureBothSizes(page(), "suite-business-profile");
    assert.equal(phoneOverflow, 0, "the business profile is wider than the phone screen");
  });

  it("shows a test notification in the header's alert list, newest first, with the count of new ones", async () => {
    await desk.api.post("/api/zevaro/notify", { title: "Backup finished", body: "Nightly backup saved.", kind: "backup" });
    await openSuitePage(desk, "Integrations");
    await form().getByRole("button", { name: "Send test notification" }).click();
    await form().getByText(/^Notification logged (in app alert center|and dispatched to OS notification center)\.$/).waitFor();

    const header = page().locator("header.topbar");
    await header.getByRole("button", { name: "Alerts, 2 new" }).click();
    const alerts = page().getByRole("region", { name: "Alert list" });
    const items = alerts.getByRole("listitem");
    await items.nth(1).waitFor();
    assert.match(await items.nth(0).innerText(), /Zevaro Fit: Gym & Club\s+Desktop & mobile notification channel active\./);
    assert.match(await items.nth(1).innerText(), /Backup finished\s+Nightly backup saved\./);
    await captureBothSizes(page(), "suite-alerts");
    assert.equal(await captureSmallPhone(page(), "suite-alerts", alerts), 0);

    await page().keyboard.press("Escape");
    await alerts.waitFor({ state: "detached" });
    await header.getByRole("button", { name: "Alerts", exact: true }).waitFor();
  });
});

describe("suite settings with staff access on", () => {
  const MANAGER = { name: "Musa Kiprono", username: "musa", roleId: "manager", pin: "2468" };
  // Sees every suite page but may change no settings.
  const CLERK = {
    name: "Wanjiru Clerk",
    username: "wanjiru",
    roleId: "manager",
    pin: "1357",
    useCustomPermissions: true,
    allowedViews: ["dashboard"],
    allowedSuiteTabs: ["*"],
    actions: { canCreate: true, canEdit: true },
  };
  const desk = withSession({ seed: (api) => turnStaffAccessOn(api, [MANAGER, CLERK]) });
  const page = () => desk.page;
  const signOut = async () => {
    await page().locator("header.topbar").getByRole("button", { name: "Sign out" }).click();
    await page().getByRole("form", { name: "Staff sign-in" }).waitFor();
  };

  it("stores the owner's business profile without the sign-in token it was sent with", async () => {
    await signInAt(page(), OWNER.label, OWNER.pin);
    await openSuitePage(desk, "Business profile");
    const profile = page().getByRole("form", { name: "Business profile" });
    await profile.getByLabel("Business name").fill("Zevaro Fitness Ltd");
    await profile.getByRole("button", { name: "Save business profile" }).click();
    await page().getByText("Business details & Tax PIN saved.").waitFor();
    const stored = readJsonFile(desk, "zevaro_business.json");
    assert.equal(stored.name, "Zevaro Fitness Ltd");
    assert.deepEqual(
      Object.keys(stored).filter((key) => /tok/i.test(key)),
      [],
      "a session token was stored in the profile",
    );
    await signOut();
  });

  it("shows a manager only the suite pages the role grants", async () => {
    await signInAt(page(), `${MANAGER.name} (${MANAGER.username})`, MANAGER.pin);
    await desk.openScreen("Suite", "suite");
    const pages = page().getByRole("navigation", { name: "Suite pages" });
    await pages.getByRole("link", { name: "Customers" }).waitFor();
    assert.deepEqual(await pages.getByRole("link").allInnerTexts(), ["Customers", "Hardware", "Backups"]);
    await page().evaluate(() => { location.hash = "#/suite/integrations"; });
    await page().getByRole("button", { name: "Add customer" }).waitFor();
    assert.equal(await page().getByRole("form", { name: "Integration settings" }).count(), 0);
    await signOut();
  });

  it("shows settings read-only to an account granted the pages but not the Settings permission", async () => {
    await signInAt(page(), `${CLERK.name} (${CLERK.username})`, CLERK.pin);
    await openSuitePage(desk, "Integrations");
    const form = page().getByRole("form", { name: "Integration settings" });
    await form.waitFor();
    await page().getByText("You can see these settings; changing them needs the Settings permission.").waitFor();
    assert.equal(await form.getByRole("button", { name: "Save integrations" }).count(), 0);
    assert.equal(await form.getByLabel("Paystack public key").isDisabled(), true);
    assert.equal(await form.getByLabel("SMS provider").isDisabled(), true);
    assert.equal(await form.getByRole("button", { name: "Send test notification" }).isEnabled(), true);

    await page().getByRole("navigation", { name: "Suite pages" }).getByRole("link", { name: "Business profile" }).click();
    const profile = page().getByRole("form", { name: "Business profile" });
    assert.equal(await profile.getByLabel("Business name").inputValue(), "Zevaro Fitness Ltd");
    assert.equal(await profile.getByLabel("Business name").isDisabled(), true);
    assert.equal(await profile.getByRole("button", { name: "Save business profile" }).count(), 0);
    await captureBothSizes(page(), "suite-business-profile-read-only");
    await signOut();
  });
});
