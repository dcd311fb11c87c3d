// The idle lock: with staff access on and a lock time set, the desk signs itself out after that many
// minutes without keyboard, pointer, touch or scanner input, and the server's audit records it; a lock time
// of 0 never locks. Time is
// Playwright's fake clock, moved forward by the test; nothing waits for real minutes.
import assert from "node:assert/strict";
import { before, describe, it } from "node:test";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";
import { OWNER, auditEntry, signInAt, staffConfigAsOwner } from "./support/staff.mjs";

const MINUTE = 60_000;
const LOCK_MINUTES = 2;

const owner = { id: "usr-admin", name: "Admin / Owner", username: "admin", roleId: "admin", active: true, pin: OWNER.pin };

// Each input resets the idle time; a barcode scanner types its code like a keyboard.
const ACTIVITY = [
  ["a key", (page) => page.keyboard.press("Shift")],
  ["a pointer move", (page) => page.mouse.move(400, 300)],
  ["a touch", (page) => page.locator("body").dispatchEvent("touchstart")],
  ["a scan", (page) => page.keyboard.type("GF-1001")],
];

describe("idle lock", () => {
  const desk = withSession({});
  const page = () => desk.page;
  const signInForm = () => page().getByRole("form", { name: "Staff sign-in" });
  const figures = () => page().getByRole("region", { name: "Club figures" });

  // Page renders follow a timer on the page at once; one round trip lets them land before looking.
  const settle = () => page().evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
  const idleFor = async (ms) => {
    await page().clock.fastForward(ms);
    await settle();
  };

  const saveAccess = (settings) =>
    desk.api.post("/api/zevaro/rbac/save", { adminPin: OWNER.pin, users: [owner], ...settings });

  // A fresh page under the fake clock, signed in as the owner.
  const openDesk = async () => {
    await page().evaluate(() => sessionStorage.clear());
    await page().reload();
    await signInAt(page(), OWNER.label, OWNER.pin);
    await figures().waitFor();
  };

  // The fake clock goes in before the page loads, so every timer of the page runs on it.
  before(async () => {
    await page().clock.install();
    await page().reload();
    await figures().waitFor();
  });

  it("never locks while the lock time is 0", async () => {
    await saveAccess({ enabled: true, autoLockMinutes: 0 });
    await openDesk();
    await idleFor(8 * 60 * MINUTE);
    assert.equal(await signInForm().count(), 0);
    assert.equal(await figures().count(), 1);
  });

  it(`locks after ${LOCK_MINUTES} idle minutes, not while someone is at the desk`, async () => {
    await saveAccess({ enabled: true, autoLockMinutes: LOCK_MINUTES });
    await openDesk();
    const token = await page().evaluate(() => sessionStorage.getItem("zevaro.staffToken"));
    const lockAfter = LOCK_MINUTES * MINUTE;
    for (const [input, act] of ACTIVITY) {
      await idleFor(lockAfter - 30_000);
      assert.equal(await signInForm().count(), 0, `locked before ${input}`);
      await act(page());
    }
    await idleFor(lockAfter - 30_000);
    assert.equal(await signInForm().count(), 0, "locked before the idle time since the last input ran out");

    await idleFor(40_000);
    await signInForm().getByText(`This desk locked itself after ${LOCK_MINUTES} minutes without use.`).waitFor();
    assert.equal(await signInForm().getByLabel("Staff member").inputValue(), "usr-admin");
    await captureBothSizes(page(), "staff-idle-locked");
    const audit = await staffConfigAsOwner(desk.program.url);
    assert.equal(auditEntry(audit, "Signed out / locked workstation")?.actor, "Admin / Owner");
    // The lock ended the session on the server too, not only on the page.
    const config = await (await fetch(`${desk.program.url}/api/zevaro/rbac/config?_zvr_tok=${token}`)).json();
    assert.equal(config.currentUser, null);
  });
});
