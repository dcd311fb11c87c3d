// Staff access from the owner's side and the cashier's: the owner sets a PIN and turns sign-in on, adds a
// cashier and signs out; the cashier signs in, cannot reach Settings by menu or address, and checks a
// member in with the session the sign-in gave.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";

async function seedMember(api) {
  const plan = await api.post("/api/plan", {
    name: "Monthly Gold",
    category: "Membership",
    duration_days: 30,
    price: 3000,
  });
  await api.post("/api/member", {
    full_name: "Achieng Otieno",
    phone: "0712000111",
    plan_id: plan.plan_id,
    start_date: "",
    payment_method: "M-Pesa",
    locker_no: "",
    emergency_contact: "",
  });
}

describe("staff access", () => {
  const desk = withSession({ seed: seedMember });
  const page = () => desk.page;
  const menu = () => page().getByRole("navigation", { name: "Screens" });
  const accessForm = () => page().getByRole("form", { name: "Staff access" });
  const signInForm = () => page().getByRole("form", { name: "Staff sign-in" });

  const editUser = async (name, fields) => {
    await page().getByRole("button", { name: `Edit ${name}` }).click();
    await fillUser(page().getByRole("form", { name: `Edit ${name}` }), fields);
  };
  const fillUser = async (form, { name, username, role, pin }) => {
    if (name) await form.getByLabel("Name", { exact: true }).fill(name);
    if (username) await form.getByLabel("Username").fill(username);
    if (role) await form.getByRole("combobox", { name: /^Role/ }).selectOption({ label: role });
    // The PIN field's hint is part of its label.
    await form.getByLabel(/^Sign-in PIN/).fill(pin);
    await form.getByRole("button", { name: "Save user" }).click();
    return form;
  };
  const saveAccess = async () => {
    await accessForm().getByRole("button", { name: "Save staff access" }).click();
    await accessForm().getByText("Staff access saved.").waitFor();
  };
  const signInAs = async (label, pin) => {
    await signInForm().getByLabel("Staff member").selectOption({ label });
    await signInForm().getByLabel("PIN").fill(pin);
    await signInForm().getByRole("button", { name: "Sign in" }).click();
  };

  it("refuses to turn staff access on while the owner has no PIN, with the server's words", async () => {
    await desk.openScreen("Staff & roles", "staff");
    await accessForm().getByLabel("Staff access on (sign-in with PIN)").check();
    await accessForm().getByRole("button", { name: "Save staff access" }).click();
    await accessForm()
      .getByRole("alert")
      .getByText(
        "Set a 4-8 digit PIN on your Owner / Administrator account before turning on Staff Access.",
        { exact: true },
      )
      .waitFor();
  });

  it("turns staff access on once the owner has a PIN, and shows the owner in the header", async () => {
    await editUser("Admin / Owner", { pin: "1234" });
    await saveAccess();
    const header = page().locator("header.topbar");
    await header.getByText("Admin / Owner").waitFor();
    await header.getByRole("button", { name: "Sign out" }).waitFor();
    const log = page().getByRole("table", { name: "Audit log" });
    await log.getByText("Updated staff users, roles & screen permissions").waitFor();
  });

  it("asks for a 4 to 8 digit PIN and adds a cashier", async () => {
    await page().getByRole("button", { name: "Add user" }).click();
    const form = page().getByRole("form", { name: "New staff user" });
    await fillUser(form, {
      name: "Wanjiru Mwangi",
      username: "wanjiru",
      role: "Cashier / Front Desk",
      pin: "12ab",
    });
    await form.getByRole("alert").getByText("A PIN is 4 to 8 digits.").waitFor();
    await fillUser(form, { pin: "5678" });
    await page().getByText("Wanjiru Mwangi saved.").waitFor();
    const row = page()
      .getByRole("table", { name: "Staff users" })
      .getByRole("row", { name: /Wanjiru Mwangi/ });
    assert.match(await row.innerText(), /Cashier \/ Front Desk/);
    assert.doesNotMatch(await row.innerText(), /no PIN/);
    await captureBothSizes(page(), "staff-roles");
  });

  it("locks the desk on sign-out, and a write without a session is refused", async () => {
    await page().getByRole("button", { name: "Sign out" }).click();
    await signInForm().waitFor();
    const reply = await fetch(`${desk.program.url}/api/checkin`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ query: "GF-1001" }),
    });
    assert.equal(reply.status, 401);
    await captureBothSizes(page(), "staff-sign-in");
  });

  it("shows the server's refusal word for word on a wrong PIN", async () => {
    await signInAs("Wanjiru Mwangi (wanjiru)", "0000");
    await signInForm()
      .getByRole("alert")
      .getByText("Incorrect PIN. Please try again.", { exact: true })
      .waitFor();
    assert.equal(await signInForm().getByLabel("PIN").inputValue(), "");
  });

  // The Suite screen follows the role's suite grant, which gives the cashier the customer list and the hardware.
  it("signs the cashier in with the front desk's screens and the suite's customer list and hardware only", async () => {
    await signInAs("Wanjiru Mwangi (wanjiru)", "5678");
    await page().locator("header.topbar").getByText("Wanjiru Mwangi").waitFor();
    const labels = await menu().getByRole("link").allInnerTexts();
    assert.deepEqual(
      labels.map((text) => text.replace(/\s*F2$/, "").trim()),
      ["Dashboard", "Check-in desk", "Members", "Point of sale", "Payments", "Suite"],
    );
    await menu().getByRole("link", { name: "Suite" }).click();
    const suitePages = page().getByRole("navigation", { name: "Suite pages" });
    await suitePages.getByRole("link", { name: "Customers" }).waitFor();
    assert.deepEqual(await suitePages.getByRole("link").allInnerTexts(), ["Customers", "Hardware"]);
  });

  for (const [label, id] of [
    ["Settings", "settings"],
    ["Staff & roles", "staff"],
  ]) {
    it(`refuses ${label} opened by its address`, async () => {
      await page().evaluate((route) => {
        window.location.hash = `#/${route}`;
      }, id);
      await page()
        .locator("main")
        .getByRole("alert")
        .getByText("This action is restricted by your administrator.", { exact: true })
        .waitFor();
      assert.equal(await page().locator(`main[data-screen="${id}"]`).count(), 0);
    });
  }

  it("checks a member in as the cashier", async () => {
    await captureBothSizes(page(), "staff-screen-refused");
    await desk.openScreen("Check-in desk", "checkin");
    await page().getByLabel("Member code, number, phone or name").waitFor();
    await page().keyboard.type("GF-1001");
    await page().keyboard.press("Enter");
    await page().locator('.banner[data-status="GRANTED"]').waitFor();
    await captureBothSizes(page(), "staff-cashier-checkin");
  });
});
