// The till: several items in one sale for a member (a supplement twice, a day pass and the membership that
// renews them), charged once with one receipt for all; a membership without its member refused before
// anything is sent; the cart kept within the stock and worked from the keyboard; and on a phone the total
// and the Charge button always at hand.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { DESKTOP } from "./support/browser.mjs";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";

const addDays = (iso, days) => {
  const date = new Date(`${iso}T12:00:00Z`);
  date.setUTCDate(date.getUTCDate() + days);
  return date.toISOString().slice(0, 10);
};

describe("the till", () => {
  const desk = withSession({
    seed: async (api) => {
      const gold = await api.post("/api/plan", {
        name: "Monthly Gold",
        category: "Membership",
        duration_days: 30,
        price: 3000,
      });
      await api.post("/api/plan", { name: "Gym Day Pass", category: "Day Pass", duration_days: 1, price: 400 });
      await api.post("/api/plan", { name: "Whey Protein 2kg", category: "Supplement", price: 4500, stock_qty: 5 });
      await api.post("/api/plan", { name: "Energy Drink", category: "Supplement", price: 250, stock_qty: 2 });
      for (const [full_name, phone] of [
        ["Achieng Otieno", "0712000111"],
        ["Brian Kamau", "0722000222"],
      ]) {
        await api.post("/api/member", { full_name, phone, plan_id: gold.plan_id, payment_method: "M-Pesa" });
      }
    },
  });
  const page = () => desk.page;
  const sale = () => page().getByRole("form", { name: "Sale" });
  const lines = () => sale().getByRole("list", { name: "Sale lines" }).getByRole("listitem");
  const tile = (name) =>
    page()
      .getByRole("group", { name: "Items for sale" })
      .getByRole("button", { name: new RegExp(`^${name}`) });
  const refusal = () => sale().locator(".till-refusal");
  const memberNamed = async (name) => (await desk.api.get(`/api/members?q=${encodeURIComponent(name)}`)).members[0];
  const planNamed = async (name) => (await desk.api.state()).plans.find((plan) => plan.name === name);

  // Picks the member with the keyboard, as at the desk: type, Down, Enter.
  const pickMember = async (typed) => {
    const field = sale().getByRole("combobox", { name: "Member (optional)" });
    await field.fill(typed);
    await page().getByRole("listbox", { name: "Members found" }).getByRole("option").first().waitFor();
    await field.press("ArrowDown");
    await field.press("Enter");
    await sale().getByRole("group", { name: "Member" }).waitFor();
  };

  it("refuses a membership while no member is chosen, before anything is sent", async () => {
    await desk.openScreen("Point of sale", "pos");
    const sent = [];
    const listen = (request) => request.url().includes("/api/till-sale") && sent.push(request.url());
    page().on("request", listen);
    await tile("Monthly Gold").click();
    await refusal().getByText("Choose the member this membership is for.", { exact: true }).waitFor();
    assert.equal(await lines().count(), 0, "the membership stays out of the sale");
    assert.equal(await sale().getByRole("button", { name: "Charge" }).isDisabled(), true);
    page().off("request", listen);
    assert.deepEqual(sent, []);
  });

  it("sells a supplement twice, a day pass and a membership to a member in one sale with one receipt", async () => {
    const before = await memberNamed("Achieng Otieno");
    await desk.openScreen("Point of sale", "pos");
    await pickMember("Achieng");
    await tile("Whey Protein 2kg").click();
    await tile("Whey Protein 2kg").click();
    await tile("Gym Day Pass").click();
    await tile("Monthly Gold").click();
    assert.deepEqual(
      await sale().getByTestId("line-total").allInnerTexts(),
      ["KES 9,000.00", "KES 400.00", "KES 3,000.00"],
    );
    assert.equal(await sale().getByTestId("sale-total").innerText(), "KES 12,400.00");
    await tile("Whey Protein 2kg").getByText("2 in sale").waitFor();
    await sale().getByLabel("Payment method").selectOption("Cash");
    const { phoneOverflow } = await captureBothSizes(page(), "till-cart");
    assert.equal(phoneOverflow, 0, "the till is wider than the phone");

    await sale().getByRole("button", { name: "Charge" }).click();
    const receipt = page().getByRole("dialog", { name: /^Receipt GF-SALE-/ });
    await receipt.waitFor();
    const expected = addDays(before.expiry_date, 30);
    await receipt.locator(".till-renewed").getByText(expected).waitFor();
    const slip = receipt.frameLocator("iframe.receipt-frame");
    for (const text of ["Whey Protein 2kg", "Gym Day Pass", "Monthly Gold", before.member_no, "12,400.00"]) {
      await slip.getByText(text, { exact: false }).first().waitFor();
    }
    await captureBothSizes(page(), "till-receipt");
    await receipt.getByRole("button", { name: "Close" }).click();

    const after = await memberNamed("Achieng Otieno");
    assert.equal(after.expiry_date, expected, "the membership line renewed the member");
    assert.equal((await planNamed("Whey Protein 2kg")).stock_qty, 3);
    await tile("Whey Protein 2kg").getByText("3 in stock").waitFor();
    // The next customer starts on an empty sale with the default payment.
    assert.equal(await lines().count(), 0);
    assert.equal(await sale().getByRole("group", { name: "Member" }).count(), 0);
    assert.equal(await sale().getByLabel("Payment method").inputValue(), "M-Pesa");
    await page().getByRole("region", { name: "Last sale" }).getByText(/KES 12,400\.00/).waitFor();
  });

  it("keeps the cart within the stock and works from the keyboard", async () => {
    await desk.openScreen("Point of sale", "pos");
    const find = page().getByLabel("Find an item");
    for (let press = 0; press < 3; press += 1) {
      await find.fill("energy");
      await find.press("Enter");
    }
    await refusal()
      .getByText("Only 2 of Energy Drink in stock, and all of them are in this sale.", { exact: true })
      .waitFor();
    const quantity = sale().getByLabel("Quantity of Energy Drink");
    assert.equal(await quantity.inputValue(), "2");
    assert.equal(await sale().getByRole("button", { name: "One more Energy Drink" }).isDisabled(), true);

    // A typed quantity above the stock is cut down to it.
    await quantity.fill("9");
    assert.equal(await quantity.inputValue(), "2");
    await sale().getByRole("button", { name: "One fewer Energy Drink" }).focus();
    await page().keyboard.press("Enter");
    assert.equal(await quantity.inputValue(), "1");
    assert.equal(await sale().getByTestId("sale-total").innerText(), "KES 250.00");

    // A scanned card (or a typed number) that fits one member picks them on Enter, and charges nothing.
    const brian = await memberNamed("Brian Kamau");
    await sale().getByRole("combobox", { name: "Member (optional)" }).fill(brian.nfc_qr_code);
    await sale().getByRole("combobox", { name: "Member (optional)" }).press("Enter");
    await sale().getByRole("group", { name: "Member" }).getByText(brian.member_no, { exact: false }).waitFor();
    assert.equal(await lines().count(), 1, "Enter in the member field left the sale as it was");

    // A membership line loses its member: the line says why and the sale cannot be charged.
    await find.fill("gold");
    await find.press("Enter");
    await sale().getByRole("button", { name: "Remove member" }).click();
    await lines().filter({ hasText: "Monthly Gold" }).getByText("Choose the member this membership is for.").waitFor();
    assert.equal(await sale().getByRole("button", { name: "Charge" }).isDisabled(), true);

    await sale().getByRole("button", { name: "Remove Monthly Gold" }).focus();
    await page().keyboard.press("Enter");
    await sale().getByRole("button", { name: "Remove Energy Drink" }).focus();
    await page().keyboard.press("Enter");
    assert.equal(await lines().count(), 0);
  });

  // Bringing the sale up from the bar is the desk forms' phone journey.
  it("keeps the total and the Charge button in reach on a phone, and charges from there", async () => {
    await desk.openScreen("Point of sale", "pos");
    await page().setViewportSize({ width: 375, height: 740 });
    try {
      await page().evaluate(() => window.scrollTo(0, 0));
      await tile("Gym Day Pass").click();
      const bar = page().getByRole("region", { name: "Sale total" });
      assert.equal(await bar.getByTestId("bar-total").innerText(), "KES 400.00");
      const box = await bar.boundingBox();
      assert.ok(box && box.y + box.height <= 740 && box.y > 600, `the bar sits at the foot: ${JSON.stringify(box)}`);
      await page().screenshot({ path: `${process.env.E2E_SCREENSHOTS || "e2e-screenshots"}/till-phone-bar.png` });

      await bar.getByRole("button", { name: "Charge" }).click();
      const receipt = page().getByRole("dialog", { name: /^Receipt GF-SALE-/ });
      await receipt.frameLocator("iframe.receipt-frame").getByText("Gym Day Pass").first().waitFor();
      await page().screenshot({ path: `${process.env.E2E_SCREENSHOTS || "e2e-screenshots"}/till-phone-receipt.png` });
      await receipt.getByRole("button", { name: "Close" }).click();
      assert.equal(await bar.getByTestId("bar-total").innerText(), "KES 0.00");
      const overflow = await page().evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.equal(overflow, 0, "the till is wider than the phone");
    } finally {
      await page().setViewportSize(DESKTOP);
    }
  });
});
