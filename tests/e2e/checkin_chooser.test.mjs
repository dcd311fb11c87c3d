// The check-in desk when a name is not enough: two members named alike open a chooser that works by
// keyboard and by click, an exact code still goes straight through, a card scanned twice within minutes is
// flagged, the red and amber banners lead on to a renewal or a day pass, and a check-in refreshes the desk
// without loading the state document.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";

const PEOPLE = [
  // name, phone, plan, start date
  ["Grace Wanjiru", "0711000001", "gold", ""],
  ["Grace Wanjiku", "0711000002", "gold", ""],
  ["Peter Otieno", "0722000003", "gold", "2020-01-01"],
  ["Mary Achieng", "0733000004", "week", ""],
  ["Samuel Kiptoo", "0744000005", "gold", ""],
  ["Tom Mboya", "0755000006", "gold", ""],
];

async function seedDesk(api) {
  const plan = async (name, category, duration_days, price) =>
    (await api.post("/api/plan", { name, category, duration_days, price })).plan_id;
  const plans = {
    gold: await plan("Monthly Gold", "Membership", 30, 3000),
    week: await plan("Weekly Starter", "Membership", 3, 900),
  };
  await plan("Gym Day Pass", "Day Pass", 1, 400);
  for (const [full_name, phone, which, start_date] of PEOPLE) {
    await api.post("/api/member", {
      full_name,
      phone,
      plan_id: plans[which],
      start_date,
      payment_method: "Cash",
      locker_no: "",
      emergency_contact: "",
    });
  }
}

describe("check-in chooser and banners", () => {
  const desk = withSession({ seed: seedDesk });
  const page = () => desk.page;
  const banner = () => page().locator(".banner");
  const scanField = () => page().getByLabel("Member code, number, phone or name");
  const chooser = () => page().getByRole("dialog", { name: "Choose member" });
  const choices = () => chooser().getByRole("listbox", { name: "Choose member" }).getByRole("option");
  const scan = async (text) => {
    await page().keyboard.type(text);
    await page().keyboard.press("Enter");
  };
  const scanFieldHasFocus = () =>
    page().waitForFunction(() => document.activeElement?.classList.contains("scan-input"));
  const bannerFor = async (status, name) => {
    await banner().and(page().locator(`[data-status="${status}"]`)).filter({ hasText: name }).waitFor();
  };
  const latestCheckin = async () => (await desk.api.state()).checkins[0];
  // Lets the page finish what a reply set off (the desk's figures follow the verdict).
  const settled = () =>
    page().evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

  it("checks an exact code in at once, and asks which member when a name matches two", async () => {
    await desk.openScreen("Check-in desk", "checkin");
    await scanField().waitFor();
    await scan("qr-gf-1006");
    await bannerFor("GRANTED", "Tom Mboya");
    assert.equal(await chooser().count(), 0, "an exact code needs no choice");

    await scan("grace");
    await choices().first().waitFor();
    const rows = (await choices().allInnerTexts()).map((text) => text.replace(/\s+/g, " "));
    assert.equal(rows.length, 2);
    for (const [index, [name, phone]] of PEOPLE.slice(0, 2).entries()) {
      for (const part of [`GF-100${index + 1}`, name, phone, "Monthly Gold", "Active"])
        assert.ok(rows[index].includes(part), `${rows[index]} shows ${part}`);
    }
    assert.equal(
      await page().evaluate(() => document.activeElement?.getAttribute("role")),
      "listbox",
      "the list takes the keyboard",
    );
    await captureBothSizes(page(), "checkin-chooser");
    await page().keyboard.press("Escape");
    await chooser().waitFor({ state: "detached" });
    await scanFieldHasFocus();
  });

  const PICKS = [
    ["Down and Enter", () => page().keyboard.press("ArrowDown").then(() => page().keyboard.press("Enter")), "Grace Wanjiku"],
    ["the digit 1", () => page().keyboard.press("1"), "Grace Wanjiru"],
    ["a click", () => choices().filter({ hasText: "Grace Wanjiku" }).click(), "Grace Wanjiku"],
  ];
  for (const [way, pick, name] of PICKS) {
    it(`checks in the member picked with ${way}, as a search`, async () => {
      const before = await latestCheckin();
      await scan("grace");
      await choices().first().waitFor();
      await pick();
      await bannerFor("GRANTED", name);
      await chooser().waitFor({ state: "detached" });
      const after = await latestCheckin();
      assert.ok(after.id > before.id);
      assert.equal(after.member_name, name);
      assert.equal(after.method, "Search");
      await scanFieldHasFocus();
    });
  }

  it("hands a card scanned while the chooser is open back to the scan field", async () => {
    const before = await latestCheckin();
    await scan("grace");
    await choices().first().waitFor();
    await scan("QR-GF-1006");
    await bannerFor("GRANTED", "Tom Mboya");
    assert.equal(await chooser().count(), 0);
    const after = await latestCheckin();
    assert.equal(after.id, before.id + 1, "only the scanned card was checked in");
    assert.equal(after.member_name, "Tom Mboya");
  });

  it("warns when the same card is scanned again within minutes", async () => {
    const warning = banner().getByText(/^Already checked in at \d\d:\d\d/);
    await scan("GF-1005");
    await bannerFor("GRANTED", "Samuel Kiptoo");
    const first = await latestCheckin();
    await page()
      .getByRole("table", { name: "Latest check-ins" })
      .locator("tbody tr")
      .first()
      .filter({ hasText: "Samuel Kiptoo" })
      .waitFor();
    await settled();
    assert.equal(await warning.count(), 0, "a first visit is not flagged");

    await scan("GF-1005");
    await warning.waitFor();
    assert.match(await warning.innerText(), new RegExp(`^Already checked in at ${first.checkin_time.slice(11, 16)}`));
    assert.match(await banner().innerText(), /ACCESS GRANTED/);
    await captureBothSizes(page(), "checkin-repeat-scan");
  });

  const WAYS_ON = [
    [
      "red",
      "EXPIRED",
      "Peter Otieno",
      "GF-1003",
      async () => {
        await banner().getByRole("button", { name: "Renew" }).click();
        const dialog = page().getByRole("dialog", { name: "Renew Peter Otieno" });
        await dialog.getByRole("button", { name: "Renew and take payment" }).click();
        const done = page().getByRole("dialog", { name: "Membership renewed" });
        await done.getByRole("button", { name: "Close" }).click();
        await scanFieldHasFocus();
        await scan("GF-1003");
        await bannerFor("GRANTED", "Peter Otieno");
      },
    ],
    [
      "amber",
      "EXPIRING_SOON",
      "Mary Achieng",
      "GF-1004",
      async () => {
        await banner().getByRole("button", { name: "Day pass" }).click();
        const form = page().getByRole("form", { name: "Walk-in day pass" });
        const guest = form.getByLabel("Guest name");
        // The form fills the name and takes the focus just after it opens; wait for both, then check them.
        await page().waitForFunction(
          (field) => field.value === "Mary Achieng" && field === document.activeElement,
          await guest.elementHandle(),
          { timeout: 5000 },
        ).catch(() => {});
        assert.equal(await guest.inputValue(), "Mary Achieng");
        assert.equal(await guest.evaluate((element) => element === document.activeElement), true);
        await form.getByRole("button", { name: "Sell day pass and admit" }).click();
        await bannerFor("DAY_PASS", "Mary Achieng");
      },
    ],
  ];
  for (const [colour, status, name, number, goOn] of WAYS_ON) {
    it(`offers a renewal and a day pass on the ${colour} banner`, async () => {
      await scan(number);
      await bannerFor(status, name);
      for (const action of ["Renew", "Day pass"]) await banner().getByRole("button", { name: action }).waitFor();
      await captureBothSizes(page(), `checkin-${colour}-ways-on`);
      await goOn();
    });
  }

  it("refreshes the latest check-ins and today's count without loading the whole state document", async () => {
    const asked = [];
    const onRequest = (request) => {
      const url = new URL(request.url());
      // The light document (members=none) may come on the frame's own once-a-minute refresh.
      asked.push(url.searchParams.get("members") === "none" ? "light state" : url.pathname);
    };
    page().on("request", onRequest);
    try {
      await scan("GF-1006");
      await bannerFor("GRANTED", "Tom Mboya");
      const { kpis, checkins } = await desk.api.state();
      const latest = page().getByRole("table", { name: "Latest check-ins" }).locator("tbody tr").first();
      await latest.filter({ hasText: "Tom Mboya" }).filter({ hasText: checkins[0].checkin_time.slice(11, 16) }).waitFor();
      await page().getByText(`Today: ${kpis.checkins_today}`).waitFor();
      assert.ok(asked.includes("/api/desk"), asked.join(", "));
      assert.ok(!asked.includes("/api/state"), `the state document was loaded: ${asked.join(", ")}`);
    } finally {
      page().off("request", onRequest);
    }
  });
});
