// A member's profile at the desk: opened from the members list and from the check-in banner, the details
// corrected (and a code that belongs to someone else refused, nothing changed), a photo taken with the PC's
// camera (Chromium's fake webcam) or picked from the files, made small before it is sent, and shown on the
// desk's banner without holding the banner up; and the member's visits, payments and PT sessions.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { phonePhotoPng } from "./support/pictures.mjs";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";
import { captureSmallPhone } from "./support/small_phone.mjs";

// The most a stored photo may weigh, and the most the photo route reads in one request.
const STORED_LIMIT = 300 * 1024;
const BODY_LIMIT = 1024 * 1024;

describe("member profile", () => {
  const desk = withSession({
    seed: async (api) => {
      const plan = await api.post("/api/plan", {
        name: "Monthly Gold",
        category: "Membership",
        duration_days: 30,
        price: 3000,
      });
      for (const [full_name, phone] of [
        ["Wanjiku Mwangi", "0711000999"],
        ["Brian Kamau", "0722000222"],
      ]) {
        await api.post("/api/member", { full_name, phone, plan_id: plan.plan_id, payment_method: "M-Pesa" });
      }
      const coach = await api.post("/api/trainer", { full_name: "Coach Wanjiru", commission_pct: 40 });
      // Booked under the name as typed at the desk: the profile matches it whatever the case.
      await api.post("/api/pt-session", { trainer_id: coach.trainer_id, member_name: "wanjiku MWANGI", fee: 2500 });
    },
    browserArgs: async () => ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"],
  });

  const page = () => desk.page;
  const profile = () => page().getByRole("dialog", { name: "Member profile" });
  const profileOf = async (id) => (await desk.api.get(`/api/member-profile?member_id=${id}`)).member;
  const photoBox = () => profile().locator(".member-photo");
  const hasProfileInAddress = () => page().evaluate(() => window.location.hash.includes("member="));
  const closedProfile = async () => {
    await profile().waitFor({ state: "detached" });
    await page().waitForFunction(() => !window.location.hash.includes("member="));
  };
  // Each journey starts on a freshly loaded members screen, so one that failed with a dialog open leaves
  // nothing behind for the next.
  const freshMembersScreen = async () => {
    await page().goto("/#/members");
    await page().locator('main[data-screen="members"]').waitFor();
  };
  const openFromList = async (name) => {
    await freshMembersScreen();
    await page().getByRole("button", { name: `Profile of ${name}` }).click();
    await profile().getByText(name).first().waitFor();
  };
  // The photo the server keeps for the member: its type and size, and the size of the picture in it.
  const storedPhoto = async (id) => {
    const response = await page().request.get(`/api/member-photo?member_id=${id}`);
    if (response.status() !== 200) return { status: response.status() };
    const bytes = await response.body();
    const size = await page().evaluate(async (base64) => {
      const bitmap = await createImageBitmap(await (await fetch(`data:image/jpeg;base64,${base64}`)).blob());
      return [bitmap.width, bitmap.height];
    }, bytes.toString("base64"));
    return { status: 200, type: response.headers()["content-type"], bytes: bytes.length, size };
  };
  const shownPhoto = (scope) =>
    scope
      .locator('.member-photo[data-photo="shown"] img')
      .evaluate((image) => [image.naturalWidth, image.naturalHeight]);

  it("opens from the member's name and the row's Profile button, and closes on Escape and on Back", async () => {
    await desk.openScreen("Members", "members");
    const table = page().getByRole("table", { name: "Members" });
    for (const [open, close] of [
      [
        () => table.getByRole("button", { name: "Wanjiku Mwangi", exact: true }).click(),
        () => page().keyboard.press("Escape"),
      ],
      [() => page().getByRole("button", { name: "Profile of Wanjiku Mwangi" }).click(), () => page().goBack()],
    ]) {
      await open();
      await profile().getByText("GF-1001", { exact: true }).waitFor();
      assert.equal(await hasProfileInAddress(), true, "the address names the profile");
      await close();
      await closedProfile();
      assert.equal(await page().locator("main").getAttribute("data-screen"), "members", "the screen under it stays");
    }
    // A reload keeps it open: the address is the profile's.
    await page().getByRole("button", { name: "Profile of Brian Kamau" }).click();
    await profile().getByText("GF-1002", { exact: true }).waitFor();
    await page().reload();
    await profile().getByText("GF-1002", { exact: true }).waitFor();
    await page().keyboard.press("Escape");
    await closedProfile();
  });

  it("corrects the phone, and refuses a code that belongs to another member in the server's words", async () => {
    const brian = await profileOf(2);
    await openFromList("Wanjiku Mwangi");
    await profile().getByRole("button", { name: "Edit details" }).click();
    let form = profile().getByRole("form", { name: "Edit member details" });
    await form.getByLabel("Phone").fill("0799 000 111");
    await form.getByRole("button", { name: "Save details" }).click();
    await form.waitFor({ state: "detached" });
    await profile().getByText("0799 000 111").waitFor();
    assert.equal((await profileOf(1)).phone, "0799 000 111");

    const before = await profileOf(1);
    await profile().getByRole("button", { name: "Edit details" }).click();
    form = profile().getByRole("form", { name: "Edit member details" });
    await form.getByLabel("Check-in code").fill(brian.nfc_qr_code.toLowerCase());
    await form.getByLabel("Locker number").fill("L-7");
    await form.getByRole("button", { name: "Save details" }).click();
    await form
      .getByRole("alert")
      .getByText(`That code already belongs to ${brian.member_no} (${brian.full_name}).`, { exact: true })
      .waitFor();
    assert.deepEqual(await profileOf(1), before, "nothing of the refused correction is written");
    assert.equal(await form.getByLabel("Locker number").inputValue(), "L-7", "the form keeps what was typed");
    const overflow = await captureSmallPhone(page(), "profile-edit-refused", form.getByRole("alert"));
    assert.equal(overflow, 0, "the profile is wider than a phone");
    await form.getByRole("button", { name: "Cancel" }).click();
    await page().keyboard.press("Escape");
    await closedProfile();
  });

  it("takes a small photo with the camera, shown on the profile and after the banner on the desk", async () => {
    await desk.context.grantPermissions(["camera"]);
    await openFromList("Wanjiku Mwangi");
    assert.equal(await photoBox().getAttribute("data-photo"), "none");
    await profile().getByRole("button", { name: "Take photo" }).click();
    await page().getByRole("dialog", { name: "Take a photo" }).getByRole("button", { name: "Capture photo" }).click();
    await profile().locator('.member-photo[data-photo="shown"]').waitFor();
    const stored = await storedPhoto(1);
    assert.equal(stored.type, "image/jpeg");
    assert.ok(stored.bytes < STORED_LIMIT, `the photo weighs ${stored.bytes} bytes`);
    assert.ok(Math.max(...stored.size) <= 480, `the photo is ${stored.size.join(" × ")}`);
    assert.deepEqual(await shownPhoto(profile()), stored.size);
    const { phoneOverflow } = await captureBothSizes(page(), "profile-photo");
    assert.equal(phoneOverflow, 0);
    await page().keyboard.press("Escape");
    await closedProfile();

    // The photo request is held back: the banner shows without it, and takes it in once it comes, in a box
    // of the same size as a member without a photo gets.
    await desk.openScreen("Check-in desk", "checkin");
    let release;
    const held = new Promise((resolve) => {
      release = resolve;
    });
    await page().route("**/api/member-photo?**", async (route) => {
      await held;
      await route.continue();
    });
    const banner = page().locator(".banner");
    await page().keyboard.type("GF-1001");
    await page().keyboard.press("Enter");
    await banner.and(page().locator('[data-status="GRANTED"]')).waitFor();
    assert.match(await banner.innerText(), /Wanjiku Mwangi/);
    assert.equal(await banner.locator(".member-photo").getAttribute("data-photo"), "none");
    const waitingBox = await banner.locator(".member-photo").boundingBox();
    release();
    await banner.locator('.member-photo[data-photo="shown"]').waitFor();
    assert.deepEqual(await shownPhoto(banner), stored.size);
    assert.deepEqual(await banner.locator(".member-photo").boundingBox(), waitingBox, "the banner does not move");
    await page().unroute("**/api/member-photo?**");
    await captureBothSizes(page(), "checkin-banner-photo");

    await page().keyboard.type("GF-1002");
    await page().keyboard.press("Enter");
    await banner.getByText("Brian Kamau").waitFor();
    const without = await banner.locator(".member-photo").boundingBox();
    assert.deepEqual([without.width, without.height], [waitingBox.width, waitingBox.height]);
    assert.equal(await banner.locator(".member-photo").getAttribute("data-photo"), "none");

    // The name on the banner opens the profile; closing it leaves the desk ready for the next scan.
    await banner.getByRole("button", { name: /Brian Kamau/ }).click();
    await profile().getByText("GF-1002", { exact: true }).waitFor();
    await page().keyboard.press("Escape");
    await closedProfile();
    await page().waitForFunction(() => document.activeElement?.classList.contains("scan-input"));
  });

  const UPLOADS = [
    {
      name: "a phone's picture of several MB is made small before it is sent",
      file: () => ({ name: "IMG_2041.png", mimeType: "image/png", buffer: phonePhotoPng() }),
      refusal: null,
    },
    {
      name: "a file that is no picture, too large to send, is refused with the server's words",
      file: () => ({ name: "contract.pdf", mimeType: "application/pdf", buffer: Buffer.alloc(3 * 1024 * 1024, 37) }),
      refusal: "The request is too large.",
    },
    {
      name: "a file that is no picture is refused with the server's words",
      file: () => ({ name: "notes.jpg", mimeType: "image/jpeg", buffer: Buffer.from("Locker L-7 key returned.\n") }),
      refusal: "The photo must be a JPEG, PNG or WebP image.",
    },
  ];

  for (const { name, file, refusal } of UPLOADS) {
    it(`uploads a photo: ${name}`, async () => {
      await openFromList("Brian Kamau");
      const before = await storedPhoto(2);
      const picked = file();
      const sent = [];
      const listen = (request) => {
        const photoPost = request.method() === "POST" && request.url().endsWith("/api/member-photo");
        if (photoPost) sent.push(request.postData().length);
      };
      page().on("request", listen);
      await profile().getByLabel("Upload photo").setInputFiles(picked);
      try {
        if (refusal) {
          await profile().getByRole("alert").getByText(refusal, { exact: true }).waitFor();
          assert.deepEqual(await storedPhoto(2), before, "the photo stays as it was");
        } else {
          assert.ok(picked.buffer.length > BODY_LIMIT, "the picture is larger than one request may be");
          await profile().locator('.member-photo[data-photo="shown"]').waitFor();
          const stored = await storedPhoto(2);
          assert.deepEqual(stored.size, [480, 360], "the long side is made 480 px, the shape kept");
          assert.ok(sent[0] < STORED_LIMIT, `${sent[0]} bytes were sent`);
        }
      } finally {
        page().off("request", listen);
      }
      await page().keyboard.press("Escape");
      await closedProfile();
    });
  }

  it("removes the photo once confirmed", async () => {
    await openFromList("Brian Kamau");
    await profile().locator('.member-photo[data-photo="shown"]').waitFor();
    await profile().getByRole("button", { name: "Remove photo" }).click();
    await page().getByRole("dialog", { name: "Remove photo" }).getByRole("button", { name: "Remove photo" }).click();
    await profile().getByRole("button", { name: "Remove photo" }).waitFor({ state: "detached" });
    assert.equal(await photoBox().getAttribute("data-photo"), "none");
    assert.equal((await storedPhoto(2)).status, 404);
    await page().keyboard.press("Escape");
    await closedProfile();
  });

  it("lists the visits, payments and PT sessions after a check-in and a renewal, and opens a receipt", async () => {
    await freshMembersScreen();
    await desk.openScreen("Check-in desk", "checkin");
    await page().keyboard.type("GF-1001");
    await page().keyboard.press("Enter");
    await page().locator('.banner[data-status="GRANTED"]').getByText("Wanjiku Mwangi").waitFor();

    await desk.openScreen("Members", "members");
    await page().getByRole("button", { name: "Renew Wanjiku Mwangi" }).click();
    await page()
      .getByRole("form", { name: "Renew membership" })
      .getByRole("button", { name: "Renew and take payment" })
      .click();
    const renewed = page().getByRole("dialog", { name: "Membership renewed" });
    await renewed.waitFor();
    await renewed.getByRole("button", { name: "Close" }).click();

    await page().getByRole("button", { name: "Profile of Wanjiku Mwangi" }).click();
    const tabs = profile().getByRole("tablist", { name: "History" });
    const tab = (label) => tabs.getByRole("tab", { name: new RegExp(`^${label}`) });
    const rows = (label) => profile().getByRole("table", { name: label }).locator("tbody tr");
    // The visits the earlier scans made (the photo journey's) and this one, newest first.
    await tab("Visits").waitFor();
    const visits = await desk.api.get("/api/member-profile?member_id=1");
    assert.ok(visits.counts.checkins >= 1);
    assert.equal(await tab("Visits").innerText(), `Visits ${visits.counts.checkins}`);
    assert.equal(await rows("Visits").count(), visits.counts.checkins);
    assert.match(await rows("Visits").first().innerText(), /Granted/);

    await tab("Payments").click();
    assert.equal(await tab("Payments").innerText(), "Payments 2");
    const payments = await rows("Payments").allInnerTexts();
    assert.match(payments[0], /Renewal/, "newest first");
    assert.match(payments[1], /Registration|Membership/);

    await tab("PT sessions").click();
    assert.equal(await tab("PT sessions").innerText(), "PT sessions 1");
    assert.match(await rows("PT sessions").first().innerText(), /Coach Wanjiru/);
    const overflow = await captureSmallPhone(page(), "profile-history", rows("PT sessions").first());
    assert.equal(overflow, 0, "the history is wider than a phone");

    await tab("Payments").click();
    const receiptNo = visits.history.payments[0].receipt_no;
    await profile().getByRole("button", { name: `Open receipt ${receiptNo}` }).click();
    const receipt = page().getByRole("dialog", { name: `Receipt ${receiptNo}` });
    await receipt.frameLocator("iframe.receipt-frame").getByText("Wanjiku Mwangi").first().waitFor();
    await page().keyboard.press("Escape");
    await receipt.waitFor({ state: "detached" });
    assert.equal(await profile().isVisible(), true, "Escape closes the receipt only");
    await page().keyboard.press("Escape");
    await closedProfile();
  });
});
