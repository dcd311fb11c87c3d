// The camera button of the check-in desk with a live camera: Chromium's fake webcam shows the member's
// receipt QR code, and the desk checks the member in without a key pressed.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { writeQrVideo } from "./support/fake_camera.mjs";
import { withSession } from "./support/session.mjs";

describe("camera check-in", () => {
  const desk = withSession({
    seed: async (api) => {
      const plan = await api.post("/api/plan", {
        name: "Monthly Gold",
        category: "Membership",
        duration_days: 30,
        price: 3000,
      });
      await api.post("/api/member", {
        full_name: "Wanjiku Mwangi",
        phone: "0711000999",
        plan_id: plan.plan_id,
      });
    },
    browserArgs: async (program) => {
      const receipt = await (
        await fetch(`${program.url}/api/receipt/GF-PAY-001`)
      ).text();
      return [
        "--use-fake-device-for-media-stream",
        "--use-fake-ui-for-media-stream",
        `--use-file-for-fake-video-capture=${writeQrVideo(receipt, program.appDir)}`,
      ];
    },
  });

  it("reads the QR code from the live camera and checks the member in", async () => {
    const page = desk.page;
    await desk.context.grantPermissions(["camera"]);
    await desk.openScreen("Check-in desk", "checkin");
    await page.getByRole("button", { name: "Scan with camera" }).click();
    const banner = page.locator('.banner[data-status="GRANTED"]');
    await banner.waitFor();
    assert.match(await banner.innerText(), /Wanjiku Mwangi/);
    assert.equal(
      await page.getByRole("dialog", { name: "Scan a QR code" }).count(),
      0,
      "the scanner closes after a read",
    );
    assert.equal(
      await page
        .locator(".scan-input")
        .evaluate((element) => element === document.activeElement),
      true,
    );
  });
});
