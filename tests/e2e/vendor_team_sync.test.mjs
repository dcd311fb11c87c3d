// Team sync between the real club program and the real zevaro-vendor: the desk's first "Sync now" opens the
// room on the service (a mistyped passkey later is refused in the service's words and leaves the saved one
// alone), a phone signs in to the room page and sees the desk's snapshot, and a check-in, a walk-in day pass
// and a renewal queued there land in the club's database at the desk's next sync and leave the phone's
// pending list. With automatic sync on, the vendor cycle (run by "Check for updates") merges the next one by
// itself. With staff access on, a queued action carries no staff session, so the desk's own gate refuses it
// and nothing changes in the club, while the sync still counts it among the merged actions, as the program
// reports every action it replayed and got an answer for.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { openBrowser } from "./support/browser.mjs";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";
import { OWNER, signInAt, turnStaffAccessOn } from "./support/staff.mjs";
import { startVendorService } from "./support/vendor_service.mjs";
import { infoOf, waitUntil } from "./support/wait_until.mjs";

const SCREENSHOTS = process.env.E2E_SCREENSHOTS || path.resolve("e2e-screenshots");
const NARROW_PHONE = { width: 360, height: 740 };
const ROOM_CODE = "KILELE-DESK";
const PASSKEY = "floor-staff-77";

const postJson = async (url, body) =>
  (
    await fetch(url, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) })
  ).json();

// With staff access on the state document is for signed-in staff only.
async function checkinsAsOwner(baseUrl) {
  const { token } = await postJson(`${baseUrl}/api/zevaro/rbac/login`, { userId: "usr-admin", pin: OWNER.pin });
  const state = await (await fetch(`${baseUrl}/api/state?_zvr_tok=${token}`)).json();
  await postJson(`${baseUrl}/api/zevaro/rbac/logout`, { token });
  assert.ok(Array.isArray(state.checkins), `the owner could not read the state: ${JSON.stringify(state)}`);
  return state.checkins;
}

describe("team sync through the vendor service", () => {
  let vendor;
  let phone;
  const members = [];
  before(async () => {
    vendor = await startVendorService();
  });

  const desk = withSession({
    env: () => ({ ZEVARO_API_BASE: vendor.url, ZEVARO_VAULT_BASE: vendor.url }),
    seed: async (api) => {
      const plan = await api.post("/api/plan", {
        name: "Monthly",
        category: "Membership",
        duration_days: 30,
        price: 3000,
      });
      await api.post("/api/plan", { name: "Quarterly", category: "Membership", duration_days: 90, price: 8000 });
      for (const full_name of ["Mary Achieng", "Juma Mwangi", "Wanjiku Njoroge"]) {
        const { member } = await api.post("/api/member", { full_name, plan_id: plan.plan_id, payment_method: "Cash" });
        members.push(member);
      }
    },
  });

  before(async () => {
    phone = await openBrowser(vendor.url);
    await phone.page.setViewportSize(NARROW_PHONE);
  });
  after(async () => {
    await phone?.close();
    await vendor?.stop();
  });

  const deskPage = () => desk.page;
  const syncForm = () => deskPage().getByRole("form", { name: "Team sync" });
  const phonePage = () => phone.page;
  const pendingList = () => phonePage().getByRole("list", { name: "Waiting for the desk" });

  async function syncNow(merged) {
    await syncForm().getByRole("button", { name: "Sync now" }).click();
    await deskPage().getByText(`Cloud Sync completed (${merged} mobile action(s) merged).`).waitFor();
  }

  async function queueCheckinOnPhone(member) {
    const form = phonePage().getByRole("form", { name: "Check in a member" });
    await form.getByLabel("Member number or card code").fill(member.member_no);
    await form.getByLabel("Member number or card code").press("Enter");
    await phonePage()
      .getByRole("status")
      .getByText(`Check-in for ${member.full_name} (${member.member_no}) queued. It runs at the desk's next sync.`)
      .waitFor();
    await pendingList().getByText(`Check-in: ${member.full_name} (${member.member_no})`).waitFor();
  }

  async function phoneCapture(name) {
    mkdirSync(SCREENSHOTS, { recursive: true });
    await phonePage().screenshot({ path: path.join(SCREENSHOTS, `vendor-room-${name}-360.png`), fullPage: true });
    return phonePage().evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  }

  it("opens the room with the desk's first sync, and the phone signs in to the desk's snapshot", async () => {
    await desk.openScreen("Team sync", "sync");
    await syncForm().getByLabel("Room code").fill(ROOM_CODE.toLowerCase());
    await syncForm().getByLabel("Room passkey").fill(PASSKEY);
    await syncNow(0);
    assert.equal(await syncForm().getByLabel("Room code").inputValue(), ROOM_CODE);

    const { settings } = await desk.api.state();
    await phonePage().goto("/room/");
    const signIn = phonePage().getByRole("form", { name: "Sign in" });
    await signIn.getByLabel("Room code").fill(ROOM_CODE.toLowerCase());
    await signIn.getByLabel("Passkey").fill(PASSKEY);
    await signIn.getByRole("button", { name: "Sign in" }).click();
    await phonePage().getByRole("heading", { name: settings.club_name }).waitFor();
    await phonePage().getByRole("status").getByText(/^Desk snapshot updated (just now|\d+ min ago)$/).waitFor();
    const listed = phonePage().getByRole("list", { name: "Members" });
    for (const member of members) await listed.getByText(member.full_name).waitFor();
    await pendingList().getByText("Nothing waiting.").waitFor();
    assert.equal(await phoneCapture("desk-snapshot"), 0, "the room page is wider than the phone");
    assert.deepEqual(phone.problems, []);
  });

  it("shows the service's refusal of a mistyped passkey and keeps the saved one", async () => {
    await syncForm().getByLabel("Room passkey").fill("not-the-passkey");
    await syncForm().getByRole("button", { name: "Sync now" }).click();
    await deskPage().getByText("Wrong room passkey.", { exact: true }).waitFor();
    await captureBothSizes(deskPage(), "vendor-team-sync-wrong-passkey");
    await syncForm().getByLabel("Room passkey").fill("");
    await syncNow(0);
  });

  it("replays a check-in, a day pass and a renewal queued on the phone into the club at the next sync", async () => {
    const [mary] = members;
    await queueCheckinOnPhone(mary);

    const walkIn = phonePage().getByRole("form", { name: "Walk-in day pass" });
    await walkIn.getByLabel("Guest name").fill("Brian Kiprono");
    await walkIn.getByLabel("Payment method").selectOption("Cash");
    await walkIn.getByRole("button", { name: "Queue day pass" }).click();
    await pendingList().getByText("Walk-in day pass: Brian Kiprono (Cash)").waitFor();

    const listed = phonePage().getByRole("list", { name: "Members" });
    await listed.getByRole("button", { name: `Renew ${mary.full_name}` }).click();
    const renewal = phonePage().getByRole("form", { name: "Renew a membership" });
    const plan = renewal.getByLabel("Renewal plan");
    await plan.selectOption(await plan.locator("option", { hasText: "Quarterly" }).getAttribute("value"));
    await renewal.getByLabel("Payment method").selectOption("Card");
    await renewal.getByLabel("Payment reference").fill("QK12AB3");
    await renewal.getByRole("button", { name: "Queue renewal" }).click();
    await pendingList().getByText(`Renewal: ${mary.full_name} (${mary.member_no}), Quarterly (Card)`).waitFor();
    const before = await desk.api.state();

    // The passkey box stays blank: the desk uses the one it saved at the first sync.
    await syncNow(3);
    const after = await desk.api.state();
    assert.equal(after.checkins.length, before.checkins.length + 2);
    const [guest, visit] = after.checkins;
    assert.deepEqual([visit.member_no, visit.access_result], [mary.member_no, "Granted"]);
    assert.deepEqual([guest.member_no, guest.member_name], ["WALK-IN", "Brian Kiprono"]);
    const paid = after.payments.slice(0, after.payments.length - before.payments.length);
    assert.deepEqual(
      paid.map((payment) => [payment.member_name, payment.category, payment.payment_method]),
      [
        [mary.full_name, "Renewal", "Card"],
        ["Brian Kiprono", "Day Pass", "Cash"],
      ],
    );
    assert.deepEqual([paid[0].item_name, paid[0].reference_no], ["Quarterly", "QK12AB3"]);
    assert.equal(after.members.find((member) => member.id === mary.id).plan_name, "Quarterly");
    await captureBothSizes(deskPage(), "vendor-team-sync-merged");

    await desk.openScreen("Check-in desk", "checkin");
    await deskPage().getByRole("table", { name: "Latest check-ins" }).getByText(mary.full_name).first().waitFor();

    // The desk pushed its state again after the replay: the phone sees the visits and nothing pending.
    await phonePage().getByRole("button", { name: "Refresh" }).click();
    await pendingList().getByText("Nothing waiting.").waitFor();
    const todays = phonePage().getByRole("list", { name: "Today's check-ins" });
    await todays.getByText(mary.full_name).waitFor();
    await todays.getByText("Brian Kiprono").waitFor();
    assert.equal(await phoneCapture("merged"), 0, "the room page is wider than the phone");
    assert.deepEqual(phone.problems, []);
  });

  it("with automatic sync on, the vendor cycle that Check for updates runs merges the phone's check-in", async () => {
    const juma = members[1];
    await queueCheckinOnPhone(juma);
    const before = (await desk.api.state()).checkins.length;
    await desk.openScreen("Team sync", "sync");
    const automatic = deskPage().getByRole("checkbox", { name: "Sync automatically every minute" });
    await automatic.check();
    await waitUntil("automatic sync on", async () => (await infoOf(desk.program.url)).integrations?.cloudSyncEnabled);

    await desk.openScreen("Settings", "settings");
    await deskPage()
      .getByRole("region", { name: "Software version" })
      .getByRole("button", { name: "Check for updates" })
      .click();
    await waitUntil("the queued check-in", async () => (await desk.api.state()).checkins.length > before);
    const checkins = (await desk.api.state()).checkins;
    assert.equal(checkins.length, before + 1);
    assert.equal(checkins[0].member_no, juma.member_no);
    await phonePage().getByRole("button", { name: "Refresh" }).click();
    await pendingList().getByText("Nothing waiting.").waitFor();

    // Off again, so that only the desk's own "Sync now" takes the next queued action.
    await desk.openScreen("Team sync", "sync");
    await automatic.uncheck();
    await waitUntil(
      "automatic sync off",
      async () => (await infoOf(desk.program.url)).integrations?.cloudSyncEnabled === false,
    );
  });

  it("with staff access on, the desk refuses a queued action that has no session, and the sync counts it", async () => {
    const wanjiku = members[2];
    await turnStaffAccessOn(desk.api);
    await deskPage().reload();
    await signInAt(deskPage(), OWNER.label, OWNER.pin);
    await deskPage().locator("main[data-screen]").waitFor();
    const before = await checkinsAsOwner(desk.program.url);

    await queueCheckinOnPhone(wanjiku);
    await desk.openScreen("Team sync", "sync");
    await syncNow(1);

    const after = await checkinsAsOwner(desk.program.url);
    assert.deepEqual(after, before, "an action without a staff session changed the club");
    // Only the desk's log tells that the phone's check-in was turned down.
    assert.match(desk.program.output.join(""), /\[team sync\] POST \/api\/checkin was refused \(status 401\)/);
    assert.ok(!after.some((checkin) => checkin.member_no === wanjiku.member_no));
    await desk.openScreen("Check-in desk", "checkin");
    const latest = deskPage().getByRole("table", { name: "Latest check-ins" });
    await latest.getByText(members[0].full_name).first().waitFor();
    assert.equal(await latest.getByText(wanjiku.full_name).count(), 0);

    await phonePage().getByRole("button", { name: "Refresh" }).click();
    await pendingList().getByText("Nothing waiting.").waitFor();
    assert.deepEqual(phone.problems, []);
  });
});
