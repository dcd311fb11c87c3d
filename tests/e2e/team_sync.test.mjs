// Team sync from its screen: the desk syncs once with a room (the relay a fake on 127.0.0.1) in which a phone
// queued one check-in; the check-in lands in the club through the desk's own route, the screen reports the
// merge in the program's words, the room code and last sync time are kept, and the passkey is never shown.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { startFakeRelay } from "./support/fake_relay.mjs";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";
import { infoOf, waitUntil } from "./support/wait_until.mjs";

const PASSKEY = "front-desk-42";

describe("team sync", () => {
  let relay;
  let member;
  before(async () => {
    relay = await startFakeRelay();
  });
  after(() => relay?.close());

  const desk = withSession({
    env: () => ({ ZEVARO_API_BASE: relay.url }),
    seed: async (api) => {
      const plan = await api.post("/api/plan", {
        name: "Monthly",
        category: "Membership",
        duration_days: 30,
        price: 3000,
      });
      ({ member } = await api.post("/api/member", {
        full_name: "Mary Achieng",
        plan_id: plan.plan_id,
        payment_method: "Cash",
      }));
    },
  });
  const page = () => desk.page;
  const form = () => page().getByRole("form", { name: "Team sync" });

  it("merges a check-in queued on a phone and shows the count", async () => {
    relay.queue({ method: "POST", path: "/api/checkin", body: { query: member.member_no, method: "Team room" } });
    const before = (await desk.api.state()).checkins.length;

    await desk.openScreen("Team sync", "sync");
    await captureBothSizes(page(), "team-sync-empty");
    assert.equal(await page().getByTestId("last-sync").textContent(), "Last sync: never");
    await form().getByLabel("Room code").fill(" gym-room ");
    await form().getByLabel("Room passkey").fill(PASSKEY);
    await form().getByRole("button", { name: "Sync now" }).click();

    await page().getByText("Cloud Sync completed (1 mobile action(s) merged).").waitFor();
    const after = (await desk.api.state()).checkins;
    assert.equal(after.length, before + 1);
    assert.equal(after[0].member_no, member.member_no);

    assert.equal(relay.pushes.length, 2);
    assert.deepEqual(relay.pushes.map((push) => push.consume_queue), [true, false]);
    assert.equal(relay.pushes[0].room_code, "GYM-ROOM");
    assert.equal(relay.pushes[0].passkey, PASSKEY);

    await page().getByTestId("last-sync").filter({ hasText: /Last sync: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d/ }).waitFor();
    assert.equal(await form().getByLabel("Room code").inputValue(), "GYM-ROOM");
    assert.equal(await form().getByLabel("Room passkey").inputValue(), "");
    assert.equal(await page().getByText(PASSKEY).count(), 0, "the passkey shows nowhere");
    const { phoneOverflow } = await captureBothSizes(page(), "team-sync-done");
    assert.ok(phoneOverflow <= 1, `the screen is wider than a phone by ${phoneOverflow}px`);
  });

  it("turns automatic sync on through the integration settings", async () => {
    const automatic = page().getByRole("checkbox", { name: "Sync automatically every minute" });
    assert.equal(await automatic.isChecked(), false);
    await automatic.check();
    const info = () => infoOf(desk.program.url);
    await waitUntil("automatic sync saved", async () => (await info()).integrations?.cloudSyncEnabled);
    assert.equal(await automatic.isChecked(), true);
  });

  it("answers a room code that is too short in the program's words", async () => {
    await form().getByLabel("Room code").fill("abc");
    await form().getByRole("button", { name: "Sync now" }).click();
    await page()
      .getByText("Enter your Team Sync Code and Team Sync Password (at least 4 characters each) first.")
      .waitFor();
    await captureBothSizes(page(), "team-sync-refused");
  });
});
