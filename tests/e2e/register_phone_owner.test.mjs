// Registration when the phone typed already belongs to a member: the form warns before anything is charged,
// and the desk either opens the member who is already there (nothing registered, nothing paid) or registers
// anyway, through the form's other questions as before.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";
import { captureSmallPhone } from "./support/small_phone.mjs";

describe("registration with a phone already in use", () => {
  const desk = withSession({
    seed: async (api) => {
      const plan = await api.post("/api/plan", {
        name: "Monthly Gold",
        category: "Membership",
        duration_days: 30,
        price: 3000,
      });
      await api.post("/api/member", {
        full_name: "Jane Doe",
        phone: "0712 345 678",
        plan_id: plan.plan_id,
        payment_method: "M-Pesa",
      });
    },
  });

  const page = () => desk.page;
  const form = () => page().getByRole("form", { name: "Register a member" });
  const warning = () => form().locator(".phone-owners");
  const counts = async () => {
    const state = await desk.api.state();
    const members = await desk.api.get("/api/members?limit=1");
    return { members: members.total, payments: state.payments.length };
  };
  const openRegistration = async (name, phone) => {
    await desk.openScreen("Members", "members");
    await page().getByRole("button", { name: "Register member" }).click();
    await form().getByLabel("Full name").fill(name);
    await form().getByLabel("Phone").fill(phone);
  };
  const submit = () => form().getByRole("button", { name: "Register and take payment" }).click();
  // Runs the action answering any browser dialog it raises, and tells which kinds were raised.
  const dialogsDuring = async (action) => {
    const raised = [];
    const answer = (dialog) => {
      raised.push(dialog.type());
      dialog.dismiss();
    };
    page().on("dialog", answer);
    try {
      await action();
    } finally {
      page().off("dialog", answer);
    }
    return raised;
  };

  it("warns before charging, names the member, and keeps the warning with its phone", async () => {
    const before = await counts();
    await openRegistration("John Doe", "+254 712-345-678");
    await submit();
    await warning().getByText("This phone belongs to GF-1001 Jane Doe.", { exact: true }).waitFor();
    assert.deepEqual(await counts(), before, "nothing is registered or charged");
    await captureBothSizes(page(), "register-phone-owner");
    const overflow = await captureSmallPhone(page(), "register-phone-owner", warning());
    assert.equal(overflow, 0, "the form is wider than a phone");

    await form().getByLabel("Phone").fill("0799 111 222");
    await warning().waitFor({ state: "detached" });
    await form().getByLabel("Phone").fill("+254 712-345-678");
    await warning().getByText("This phone belongs to GF-1001 Jane Doe.", { exact: true }).waitFor();
  });

  it("opens the member already there, closing the registration without charging or asking", async () => {
    const before = await counts();
    await submit();
    const raised = await dialogsDuring(async () => {
      await warning().getByRole("button", { name: "Open member" }).click();
      const profile = page().getByRole("dialog", { name: "Member profile" });
      await profile.getByText("GF-1001", { exact: true }).waitFor();
      assert.match(await profile.innerText(), /Jane Doe/);
    });
    assert.deepEqual(raised, [], "the half-filled registration is given up without the leave question");
    assert.equal(await form().count(), 0, "the registration is closed");
    assert.deepEqual(await counts(), before);
    await page().keyboard.press("Escape");
    await page().getByRole("dialog", { name: "Member profile" }).waitFor({ state: "detached" });
  });

  it("registers anyway, still asking about a start date already over, and sends once", async () => {
    const before = await counts();
    await openRegistration("John Doe", "0712345678");
    await form().getByLabel("Start date").fill("2020-01-06");
    const posts = [];
    const listen = (request) => {
      if (request.method() === "POST" && request.url().endsWith("/api/member")) posts.push(request.url());
    };
    page().on("request", listen);
    try {
      await submit();
      await warning().getByRole("button", { name: "Register anyway" }).click();
      const question = page().getByRole("dialog", { name: "Start date in the past" });
      await question.getByRole("button", { name: "Register from this date" }).click();
      const done = page().getByRole("dialog", { name: "Member registered" });
      await done.getByText("GF-1002").first().waitFor();
      await done.getByRole("button", { name: "Close" }).click();
    } finally {
      page().off("request", listen);
    }
    assert.equal(posts.length, 1);
    assert.deepEqual(await counts(), { members: before.members + 1, payments: before.payments + 1 });
    const owners = await desk.api.get("/api/phone-owners?phone=0712345678");
    assert.deepEqual(owners.members.map((member) => member.member_no).sort(), ["GF-1001", "GF-1002"]);
  });

  it("sends a registration whose phone nobody has without a warning", async () => {
    await openRegistration("Mary Atieno", "0733 000 444");
    await submit();
    await page().getByRole("dialog", { name: "Member registered" }).getByText("GF-1003").first().waitFor();
    await page().getByRole("dialog", { name: "Member registered" }).getByRole("button", { name: "Close" }).click();
  });
});
