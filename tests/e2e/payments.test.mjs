// Live payments at the desk. M-Pesa at the till: the desk picks the member, chooses the M-Pesa prompt, and
// the program asks Paystack (a fake on 127.0.0.1) to prompt the member's phone. The till waits while
// Paystack answers "ongoing" and records the sale by itself, once, with Paystack's reference, as soon as
// the payment is confirmed. A declined payment records nothing and says why, and the sale stays for another
// way to pay; Cancel stops the wait. PayPal at the walk-in desk: the club's prices are in shillings, so the
// desk types the dollars; PayPal's approval page is opened on this PC (a fake xdg-open keeps the address),
// and the approved order is captured and the day pass sold with the order id as its reference.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { fakeOpener } from "./support/fake_opener.mjs";
import { startFakePaystack } from "./support/fake_paystack.mjs";
import { startFakePayPal } from "./support/fake_paypal.mjs";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";

const SECRET = "sk_test_0123456789abcdef0123";
const LIVE_MPESA = "M-Pesa prompt to phone";
const PAYPAL = { paypalClientId: "AcmeClubClientId", paypalClientSecret: "EKf-secret-0123456789", paypalMode: "sandbox" };

describe("live payments at the desk", () => {
  let paystack;
  let paypal;
  const opener = fakeOpener();
  before(async () => {
    paystack = await startFakePaystack();
    paypal = await startFakePayPal();
  });
  after(async () => {
    await paystack?.close();
    await paypal?.close();
    opener.remove();
  });

  const desk = withSession({
    env: () => ({
      ZEVARO_URL_MAP: `https://api.paystack.co=${paystack.url},https://api-m.sandbox.paypal.com=${paypal.url}`,
      ...opener.env,
    }),
    seed: async (api) => {
      const gold = await api.post("/api/plan", { name: "Monthly Gold", category: "Membership", duration_days: 30, price: 3000 });
      await api.post("/api/plan", { name: "Whey Protein 2kg", category: "Supplement", price: 4500, stock_qty: 5 });
      await api.post("/api/member", { full_name: "Achieng Otieno", phone: "0712000111", plan_id: gold.plan_id, payment_method: "Cash" });
      await api.post("/api/plan", { name: "Gym Day Pass", category: "Day Pass", duration_days: 1, price: 400 });
      await api.post("/api/zevaro/integrations", { paystackSecretKey: SECRET, paystackCurrency: "KES", ...PAYPAL });
    },
  });
  const page = () => desk.page;
  const sale = () => page().getByRole("form", { name: "Sale" });
  const livePanel = () => sale().getByRole("region", { name: "Live payment" });
  const tillSales = [];

  // The whey protein for Achieng, to be paid by the M-Pesa prompt.
  const fillMpesaSale = async () => {
    const member = sale().getByRole("combobox", { name: "Member (optional)" });
    await member.fill("Achieng");
    await page().getByRole("listbox", { name: "Members found" }).getByRole("option").first().waitFor();
    await member.press("ArrowDown");
    await member.press("Enter");
    await sale().getByRole("group", { name: "Member" }).waitFor();
    await page().getByRole("group", { name: "Items for sale" }).getByRole("button", { name: /^Whey Protein 2kg/ }).click();
    await sale().getByLabel("Payment method").selectOption({ label: LIVE_MPESA });
    assert.equal(await sale().getByLabel("Customer's M-Pesa phone").inputValue(), "0712000111", "the member's phone is prefilled");
  };
  const chargeLive = async () => {
    const charges = paystack.charges.length;
    await sale().getByRole("button", { name: "Charge" }).click();
    await livePanel().getByText("Waiting for the customer to pay by M-Pesa…").waitFor();
    assert.equal(paystack.charges.length, charges + 1);
    return paystack.charges.at(-1).body;
  };
  const paymentsWith = async (reference) =>
    (await desk.api.state()).payments.filter((payment) => payment.reference_no === reference);

  before(() => {
    desk.page.on("request", (request) => request.url().includes("/api/till-sale") && tillSales.push(request.postData()));
  });

  it("records a sale once, with Paystack's reference, when the customer confirms the prompt", async () => {
    await desk.openScreen("Point of sale", "pos");
    await fillMpesaSale();
    const charge = await chargeLive();
    assert.equal(charge.amount, 450000, "Paystack takes the sale's amount in cents");
    assert.equal(charge.currency, "KES");
    assert.deepEqual(charge.mobile_money, { phone: "+254712000111", provider: "mpesa" });
    assert.match(charge.reference, /^MERCH_\d{14}_\d+$/);
    assert.equal(paystack.charges.at(-1).headers.authorization, `Bearer ${SECRET}`);
    await livePanel().getByText(charge.reference).waitFor();
    await captureBothSizes(page(), "till-mpesa-waiting");
    // Still ongoing at Paystack: nothing is recorded while the customer has not paid.
    while (!paystack.verifies.includes(charge.reference)) await page().waitForTimeout(200);
    assert.deepEqual(tillSales, []);
    assert.deepEqual(await paymentsWith(charge.reference), []);

    paystack.settle(charge.reference, "success", "Approved");
    const receipt = page().getByRole("dialog", { name: /^Receipt GF-SALE-/ });
    await receipt.waitFor({ timeout: 20_000 });
    await receipt.frameLocator("iframe.receipt-frame").getByText(charge.reference).waitFor();
    await captureBothSizes(page(), "till-mpesa-receipt");
    const [payment, ...more] = await paymentsWith(charge.reference);
    assert.deepEqual(more, [], "the sale is recorded once");
    assert.equal(payment.payment_method, "M-Pesa");
    assert.equal(payment.amount, 4500);
    assert.equal(payment.member_name, "Achieng Otieno");
    assert.equal(tillSales.length, 1);
    assert.equal(JSON.parse(tillSales[0]).reference_no, charge.reference);

    // Paystack keeps answering success for that reference: later looks, if any, must not sell again.
    const looks = paystack.verifies.length;
    await page().waitForTimeout(4000);
    assert.equal(paystack.verifies.length, looks, "the till kept asking after the sale was recorded");
    assert.equal(tillSales.length, 1);
    await receipt.getByRole("button", { name: "Close" }).click();
    assert.equal(await sale().getByLabel("Payment method").inputValue(), "M-Pesa", "the next sale starts on the usual method");
  });

  it("records nothing when the customer declines, says why, and keeps the sale for another way to pay", async () => {
    const recorded = (await desk.api.state()).payments.length;
    const sold = tillSales.length;
    await fillMpesaSale();
    const charge = await chargeLive();
    paystack.settle(charge.reference, "failed", "Declined by customer");
    const why = sale().getByText("The M-Pesa payment was declined (Declined by customer). Nothing was recorded.");
    await why.waitFor({ timeout: 20_000 });
    await captureBothSizes(page(), "till-mpesa-declined");
    assert.equal(tillSales.length, sold);
    assert.equal((await desk.api.state()).payments.length, recorded);
    assert.equal(await sale().getByRole("list", { name: "Sale lines" }).getByRole("listitem").count(), 1);
    assert.equal(await sale().getByRole("button", { name: "Charge" }).isDisabled(), false);
  });

  it("stops waiting on Cancel and records nothing, even when the customer pays afterwards", async () => {
    const recorded = (await desk.api.state()).payments.length;
    const sold = tillSales.length;
    // The declined sale is still there, on the M-Pesa prompt: the desk tries once more.
    const charge = await chargeLive();
    await livePanel().getByRole("button", { name: "Cancel" }).click();
    await sale().getByText(/^Stopped waiting for the M-Pesa payment: nothing was recorded\./).waitFor();
    paystack.settle(charge.reference, "success", "Approved");
    const looks = paystack.verifies.length;
    await page().waitForTimeout(4000);
    assert.equal(paystack.verifies.length, looks, "the till kept asking after Cancel");
    assert.equal(tillSales.length, sold);
    assert.equal((await desk.api.state()).payments.length, recorded);
  });

  it("sells a day pass by PayPal in dollars once the customer approves the order on PayPal's page", async () => {
    // The till still holds the declined sale: the desk leaves it behind.
    page().once("dialog", (dialog) => dialog.accept());
    await desk.openScreen("Check-in desk", "checkin");
    const form = page().getByRole("form", { name: "Walk-in day pass" });
    await form.getByLabel("Guest name").fill("Tourist Tom");
    await form.getByLabel("Payment method").selectOption({ label: "PayPal" });
    await form.getByText("The sale is KES 400.00: enter what the customer pays in USD.").waitFor();
    await form.getByRole("button", { name: "Sell day pass and admit" }).click();
    await form.getByText("The sale is in KES: enter the amount to collect in USD.").waitFor();
    assert.equal(paypal.orders.length, 0, "no order without a dollar amount");

    await form.getByLabel("Amount to collect (USD)").fill("3.5");
    await form.getByRole("button", { name: "Sell day pass and admit" }).click();
    await form.getByRole("region", { name: "Live payment" }).getByText("Waiting for the customer to pay by PayPal…").waitFor();
    const [order] = paypal.orders;
    assert.equal(order.body.purchase_units[0].amount.value, "3.50");
    assert.equal(order.body.purchase_units[0].amount.currency_code, "USD");
    assert.equal(paypal.tokens[0], `Basic ${Buffer.from(`${PAYPAL.paypalClientId}:${PAYPAL.paypalClientSecret}`).toString("base64")}`);
    while (!opener.opened().length) await page().waitForTimeout(200);
    assert.deepEqual(opener.opened(), [`${paypal.url}/checkoutnow?token=${order.id}`], "PayPal's page opened on this PC");
    assert.deepEqual(await paymentsWith(order.id), []);

    paypal.approve(order.id);
    const banner = page().locator('.banner[data-status="DAY_PASS"]');
    await banner.waitFor({ timeout: 20_000 });
    assert.match(await banner.innerText(), /Tourist Tom/);
    assert.deepEqual(paypal.captures, [order.id]);
    const [payment, ...more] = await paymentsWith(order.id);
    assert.deepEqual(more, [], "the day pass is sold once");
    assert.equal(payment.item_name, "Gym Day Pass");
    assert.equal(payment.amount, 400);
    // The books have no PayPal method: the money is recorded as a card payment, never as drawer cash.
    assert.equal(payment.payment_method, "Card");
    assert.equal(await form.getByLabel("Payment method").inputValue(), "M-Pesa", "the form is ready for the next guest");
  });
});
