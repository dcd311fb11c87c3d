// The customer list on the Suite screen: adding through the dialog (the server tidies the tax PIN and NFC
// tag), a refusal in the server's words, editing in place, searching as staff type, and deleting only after
// the confirmation; and the list for an account that may save customers but not delete them.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";
import { captureSmallPhone } from "./support/small_phone.mjs";
import { signInAt, turnStaffAccessOn } from "./support/staff.mjs";

const MORE_CUSTOMERS = [
  { name: "Brian Kamau", phone: "0722000222", kraPin: "A001234567B" },
  { name: "Cynthia Njeri", phone: "0733000333", email: "cynthia@example.com" },
];

const seedCustomers = async (api) => {
  for (const customer of MORE_CUSTOMERS) await api.post("/api/zevaro/customers", customer);
};

async function openCustomers(desk) {
  await desk.openScreen("Suite", "suite");
  await desk.page.getByRole("navigation", { name: "Suite pages" }).getByRole("link", { name: "Customers" }).click();
  await desk.page.getByRole("table", { name: "Customers" }).waitFor();
}

describe("customers", () => {
  const desk = withSession();
  const page = () => desk.page;
  const table = () => page().getByRole("table", { name: "Customers" });
  const rows = () => table().locator("tbody tr");
  const row = (name) => table().getByRole("row", { name: new RegExp(name) });
  // Waits until the list shows exactly these customers, in this order.
  const namesShown = (names) =>
    page().waitForFunction(
      (expected) =>
        JSON.stringify(
          [...document.querySelectorAll('table[aria-label="Customers"] tbody tr strong')].map((name) => name.textContent),
        ) === JSON.stringify(expected),
      names,
    );

  const fillCustomer = async (form, fields) => {
    for (const [label, value] of Object.entries(fields)) await form.getByLabel(label, { exact: true }).fill(value);
  };

  it("adds a customer through the dialog, with the tax PIN and NFC tag upper-cased", async () => {
    await openCustomers(desk);
    await table().getByText("No customers yet: add the first one.").waitFor();
    await page().getByRole("button", { name: "Add customer" }).click();
    const form = page().getByRole("form", { name: "New customer" });
    await fillCustomer(form, {
      "Customer name": "  Grace Achieng ",
      Phone: "0711222333",
      "E-mail": "grace@example.com",
      "Tax PIN": "p051234567x",
      "NFC tag": "04a1b2",
      Notes: "Prefers receipts by SMS",
    });
    await form.getByRole("button", { name: "Add customer" }).click();
    await page().getByText("Grace Achieng saved.").waitFor();
    const text = await row("Grace Achieng").innerText();
    for (const shown of ["0711222333", "grace@example.com", "P051234567X", "NFC 04A1B2", "Prefers receipts by SMS"]) {
      assert.ok(text.includes(shown), `the row shows ${shown}: ${text}`);
    }
    assert.equal(await form.count(), 0, "the dialog closes after the save");
  });

  it("shows the server's refusal of a blank name and keeps what was typed", async () => {
    await page().getByRole("button", { name: "Add customer" }).click();
    const form = page().getByRole("form", { name: "New customer" });
    await fillCustomer(form, { "Customer name": "   ", Phone: "0700111222" });
    await form.getByRole("button", { name: "Add customer" }).click();
    await form.getByRole("alert").getByText("Enter customer name.", { exact: true }).waitFor();
    assert.equal(await form.getByLabel("Phone", { exact: true }).inputValue(), "0700111222");
    assert.equal(await captureSmallPhone(page(), "suite-customer-refused", form.getByRole("alert")), 0);
    await form.getByRole("button", { name: "Cancel" }).click();
    assert.equal(await rows().count(), 1);
  });

  it("edits a customer in place", async () => {
    await page().getByRole("button", { name: "Edit Grace Achieng" }).click();
    const form = page().getByRole("form", { name: "Edit customer" });
    assert.equal(await form.getByLabel("Tax PIN").inputValue(), "P051234567X");
    await fillCustomer(form, { Phone: "0711999888" });
    await form.getByRole("button", { name: "Save customer" }).click();
    await row("0711999888").waitFor();
    assert.equal(await rows().count(), 1, "the edit replaced the customer instead of adding one");
    assert.match(await row("Grace Achieng").innerText(), /NFC 04A1B2/);
  });

  it("finds customers by name, phone, e-mail or tax PIN as staff type", async () => {
    await seedCustomers(desk.api);
    const search = page().getByLabel("Search customers");
    for (const [typed, names] of [
      ["KAMAU", ["Brian Kamau"]],
      ["0711999", ["Grace Achieng"]],
      ["example.com", ["Cynthia Njeri", "Grace Achieng"]],
      ["a00123", ["Brian Kamau"]],
      ["", ["Cynthia Njeri", "Brian Kamau", "Grace Achieng"]],
    ]) {
      await search.fill(typed);
      await namesShown(names);
    }
    await search.fill("nobody here");
    await table().getByText("No customer matches this search.").waitFor();
    await search.fill("");
    await namesShown(["Cynthia Njeri", "Brian Kamau", "Grace Achieng"]);
    const { phoneOverflow } = await captureBothSizes(page(), "suite-customers");
    assert.equal(phoneOverflow, 0, "the customer list is wider than the phone screen");
  });

  it("deletes a customer only once the question is answered yes", async () => {
    const question = page().getByRole("dialog", { name: "Delete customer" });
    await page().getByRole("button", { name: "Delete Brian Kamau" }).click();
    await question.getByText("Delete Brian Kamau from the customer list?").waitFor();
    assert.equal(await captureSmallPhone(page(), "suite-customer-delete"), 0);
    await question.getByRole("button", { name: "Cancel" }).click();
    await question.waitFor({ state: "detached" });
    assert.equal(await rows().count(), 3, "Cancel deleted the customer");

    await page().getByRole("button", { name: "Delete Brian Kamau" }).click();
    await question.getByRole("button", { name: "Delete customer" }).click();
    await page().getByText("Brian Kamau deleted.").waitFor();
    await namesShown(["Cynthia Njeri", "Grace Achieng"]);
    const { customers } = await desk.api.get("/api/zevaro/customers");
    assert.deepEqual(
      customers.map((customer) => customer.name),
      ["Cynthia Njeri", "Grace Achieng"],
    );
  });
});

describe("customers for a manager, who may save but not delete", () => {
  const MANAGER = { name: "Musa Kiprono", username: "musa", roleId: "manager", pin: "2468" };
  const desk = withSession({
    seed: async (api) => {
      await seedCustomers(api);
      await turnStaffAccessOn(api, [MANAGER]);
    },
  });

  it("offers adding and editing and no delete", async () => {
    await signInAt(desk.page, `${MANAGER.name} (${MANAGER.username})`, MANAGER.pin);
    await openCustomers(desk);
    await desk.page.getByRole("button", { name: "Edit Brian Kamau" }).waitFor();
    await desk.page.getByRole("button", { name: "Add customer" }).waitFor();
    assert.equal(await desk.page.getByRole("button", { name: /^Delete/ }).count(), 0);
  });
});
