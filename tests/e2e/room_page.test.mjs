// The vendor service's phone page for a club's room, on a 360 px phone: sign-in with the room code and
// passkey (a wrong passkey refused in the service's words), the desk's figures, today's check-ins and the
// members from the latest snapshot with its age, and a check-in, a walk-in day pass and a renewal queued as
// the desk's own front-desk requests, pending until the desk's sync takes them. The real zevaro-vendor serves
// the page, behind a small reverse proxy that mounts it under a path prefix; the test plays the desk through
// the service's push call, which also creates the room.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { openBrowser } from "./support/browser.mjs";
import { startPrefixProxy } from "./support/prefix_proxy.mjs";
import { MARKUP_NAME, roomSnapshot } from "./support/room_snapshot.mjs";
import { startVendorService } from "./support/vendor_service.mjs";

const SCREENSHOTS = process.env.E2E_SCREENSHOTS || path.resolve("e2e-screenshots");
const NARROW_PHONE = { width: 360, height: 740 };
const ROOM_CODE = "KILELE-WEST";
const PASSKEY = "floor-staff-42";
const SYNC_API = "/api/suite/zevaro-gym-fit/cloud-sync/";
// A room whose desk could not read its own state, so it sent the raw text instead of a snapshot.
const UNREADABLE_ROOM = "KILELE-EAST";

describe("room page", () => {
  let vendor;
  let proxy;
  let browser;
  const page = () => browser.page;
  const signInForm = () => page().getByRole("form", { name: "Sign in" });
  const pendingList = () => page().getByRole("list", { name: "Waiting for the desk" });

  // The desk's side of the room: a push leaves the snapshot and, when asked, takes the queue.
  async function deskPush(consumeQueue, state = roomSnapshot(), roomCode = ROOM_CODE) {
    const response = await fetch(`${proxy.url}${SYNC_API}push`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({
        room_code: roomCode,
        passkey: PASSKEY,
        machine_id: "desk-pc-1",
        consume_queue: consumeQueue,
        state,
      }),
    });
    const reply = await response.json();
    assert.equal(reply.ok, true, `the desk's push was refused: ${JSON.stringify(reply)}`);
    return reply.queued_actions;
  }

  async function capture(name) {
    mkdirSync(SCREENSHOTS, { recursive: true });
    await page().screenshot({ path: path.join(SCREENSHOTS, `room-${name}-360.png`), fullPage: true });
    return page().evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  }

  async function signIn(passkey, roomCode = ROOM_CODE) {
    await signInForm().getByLabel("Room code").fill(roomCode.toLowerCase());
    await signInForm().getByLabel("Passkey").fill(passkey);
    // The keyboard path: Enter in the passkey field signs in.
    await signInForm().getByLabel("Passkey").press("Enter");
  }

  before(async () => {
    vendor = await startVendorService();
    proxy = await startPrefixProxy(vendor.url, "/vendor");
    await deskPush(true);
    await deskPush(false, "<html><body>502 Bad Gateway</body></html>", UNREADABLE_ROOM);
    browser = await openBrowser(`${proxy.url}/`);
    await page().setViewportSize(NARROW_PHONE);
    // The bare address, as typed on a phone: the service's redirect must stay under the prefix.
    await page().goto("room");
    assert.equal(new URL(page().url()).pathname, "/vendor/room/");
  });

  after(async () => {
    await browser?.close();
    await proxy?.close();
    await vendor?.stop();
  });

  it("refuses a wrong passkey with the service's message and stores nothing", async () => {
    await signIn("not-the-passkey");
    await signInForm().getByRole("alert").getByText("Wrong room passkey.").waitFor();
    assert.equal(await page().locator("#room").isHidden(), true);
    assert.equal(await page().evaluate(() => sessionStorage.length + localStorage.length), 0);
    assert.equal(await capture("wrong-passkey"), 0, "the sign-in screen is wider than the phone");
  });

  it("signs in and shows the snapshot's figures, today's check-ins and members, with its age", async () => {
    await signIn(PASSKEY);
    await page().getByRole("heading", { name: "Kilele Fitness" }).waitFor();
    const age = page().getByRole("status").filter({ hasText: "Desk snapshot" });
    await age.getByText(/^Desk snapshot updated (just now|\d+ min ago)$/).waitFor();

    const figures = await page().locator("#figures").innerText();
    for (const figure of [/Check-ins today\s+2/, /Active members\s+2/, /Expiring soon\s+1/, /Revenue, 30 days\s+KES 12,500\.00/]) {
      assert.match(figures, figure);
    }

    const todays = page().getByRole("list", { name: "Today's check-ins" }).getByRole("listitem");
    assert.equal(await todays.count(), 2, "yesterday's check-in is listed as today's");
    assert.match(await todays.first().innerText(), /07:45 Amina Wanjiru[\s\S]*Granted/);

    const members = page().getByRole("list", { name: "Members" }).getByRole("listitem");
    assert.equal(await members.count(), 3);
    // Snapshot text is shown as text: the markup name is visible literally and made no element.
    await page().getByRole("list", { name: "Members" }).getByText(MARKUP_NAME).waitFor();
    assert.equal(await page().locator("#member-list img").count(), 0);
    assert.equal(await page().evaluate(() => window.__injected), undefined);

    await page().getByLabel("Find a member").fill("wanj");
    assert.equal(await members.count(), 1);
    assert.match(await members.first().innerText(), /Amina Wanjiru[\s\S]*GF-1002[\s\S]*Expiring/);

    // Only the session copy holds the passkey, and a reload keeps the sign-in.
    assert.equal(await page().evaluate(() => localStorage.length), 0);
    assert.match(await page().evaluate(() => Object.values({ ...sessionStorage }).join()), new RegExp(PASSKEY));
    await page().reload();
    await page().getByRole("heading", { name: "Kilele Fitness" }).waitFor();
    await pendingList().getByText("Nothing waiting.").waitFor();

    assert.equal(await capture("snapshot"), 0, "the room page is wider than the phone");
    assert.deepEqual(browser.problems, []);
  });

  it("queues a check-in, a day pass and a renewal as the desk's requests, pending until the desk syncs", async () => {
    const members = page().getByRole("list", { name: "Members" });
    const checkinForm = page().getByRole("form", { name: "Check in a member" });
    const code = checkinForm.getByLabel("Member number or card code");
    // Only the desk's exact matches are queued: a name fragment would let the desk pick a member unseen.
    await code.fill("amin");
    await code.press("Enter");
    await checkinForm.getByRole("alert").getByText("No member amin in the latest snapshot. Check the number.").waitFor();
    // A card code in any case finds its member, with the desk's verdict told in advance.
    await code.fill("qr-gf-1003");
    await checkinForm.getByText(`${MARKUP_NAME} · Expired`).waitFor();
    await checkinForm.getByText("The desk will refuse this check-in: the membership has expired.").waitFor();
    assert.equal(await checkinForm.locator(".error").textContent(), "", "an old refusal stays after typing");

    await page().getByLabel("Find a member").fill("amina");
    await members.getByRole("button", { name: "Check in Amina Wanjiru" }).click();
    assert.equal(await code.inputValue(), "GF-1002");
    assert.equal(await checkinForm.locator(".warning").textContent(), "");
    await code.press("Enter");
    await page()
      .getByRole("status")
      .getByText("Check-in for Amina Wanjiru (GF-1002) queued. It runs at the desk's next sync.")
      .waitFor();
    await pendingList().getByText("Check-in: Amina Wanjiru (GF-1002)").waitFor();

    const walkIn = page().getByRole("form", { name: "Walk-in day pass" });
    await walkIn.getByText("Daily Pass: KES 400.00").waitFor();
    await walkIn.getByLabel("Guest name").fill("Brian Kiprono");
    await walkIn.getByLabel("Payment method").selectOption("Cash");
    await walkIn.getByRole("button", { name: "Queue day pass" }).click();
    await pendingList().getByText("Walk-in day pass: Brian Kiprono (Cash)").waitFor();

    // A number the snapshot does not know is refused here rather than left to the desk's loose lookup.
    const renewal = page().getByRole("form", { name: "Renew a membership" });
    await renewal.getByLabel("Member number").fill("GF-9999");
    await renewal.getByRole("button", { name: "Queue renewal" }).click();
    await renewal.getByRole("alert").getByText("No member GF-9999 in the latest snapshot. Check the number.").waitFor();

    await members.getByRole("button", { name: "Renew Amina Wanjiru" }).click();
    const plan = renewal.getByLabel("Renewal plan");
    assert.equal(await plan.inputValue(), "1", "the member's own plan is not the first choice");
    assert.deepEqual(await plan.locator("option").allInnerTexts(), [
      "Monthly Membership · 30 days · KES 3,500.00",
      "Quarterly Membership · 90 days · KES 9,500.00",
    ]);
    await plan.selectOption({ label: "Quarterly Membership · 90 days · KES 9,500.00" });
    await renewal.getByLabel("Payment method").selectOption("Card");
    await renewal.getByLabel("Payment reference").fill("QK12AB3");

    // A new snapshot arriving mid-form is drawn, and leaves the plan picked for the same member alone.
    const busier = roomSnapshot();
    busier.kpis.checkins_today = 7;
    await deskPush(false, busier);
    await page().getByRole("button", { name: "Refresh" }).click();
    await page().locator("#figures").getByText("7", { exact: true }).waitFor();
    assert.equal(await plan.inputValue(), "3", "a refresh put the member's own plan back");
    await renewal.getByRole("button", { name: "Queue renewal" }).click();
    await pendingList().getByText("Renewal: Amina Wanjiru (GF-1002), Quarterly Membership (Card)").waitFor();

    const pending = pendingList().getByRole("listitem");
    assert.equal(await pending.count(), 3);
    assert.equal(await pendingList().getByText("pending", { exact: true }).count(), 3);
    assert.equal(await capture("pending"), 0, "the pending list is wider than the phone");

    // The desk's sync takes exactly the requests it would have sent itself, and they leave the page.
    const taken = await deskPush(true);
    assert.deepEqual(
      taken.map(({ method, path: actionPath, body }) => ({ method, path: actionPath, body })),
      [
        { method: "POST", path: "/api/checkin", body: { query: "GF-1002" } },
        {
          method: "POST",
          path: "/api/checkin",
          body: { walk_in: true, method: "Walk-In", guest_name: "Brian Kiprono", payment_method: "Cash", reference_no: "" },
        },
        {
          method: "POST",
          path: "/api/renew",
          body: { member_id: 2, action: "renew", plan_id: 3, payment_method: "Card", reference_no: "QK12AB3" },
        },
      ],
    );
    await page().getByRole("button", { name: "Refresh" }).click();
    await pendingList().getByText("Nothing waiting.").waitFor();
    await page().getByRole("status").getByText("Desk snapshot updated just now").waitFor();
    assert.deepEqual(browser.problems, []);
  });

  it("signs out and forgets the passkey", async () => {
    await page().getByRole("button", { name: "Sign out" }).click();
    await signInForm().waitFor();
    assert.equal(await page().evaluate(() => sessionStorage.length + localStorage.length), 0);
    await page().reload();
    await signInForm().waitFor();
    assert.equal(await page().locator("#room").isHidden(), true);
    assert.equal(await signInForm().getByLabel("Passkey").inputValue(), "");
  });

  it("opens a room whose desk sent no readable snapshot and says so", async () => {
    await signIn(PASSKEY, UNREADABLE_ROOM);
    await page().getByRole("status").getByText("The desk has not sent a snapshot yet.").waitFor();
    await page().locator("#figures").getByText("No figures yet.").waitFor();
    await pendingList().getByText("Nothing waiting.").waitFor();
    await page().getByRole("list", { name: "Members" }).getByText("No members in the snapshot.").waitFor();
    assert.deepEqual(browser.problems, []);
  });
});
