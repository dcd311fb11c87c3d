// The members screen over more members than one page holds: the server pages, searches, sorts and counts,
// a slow answer to an older search never replaces a newer one, the row actions fit the desk's 1366 px
// screen, the PT booking form finds members as a name is typed, and a cashier without edit rights is not
// offered freezing.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { DESKTOP } from "./support/browser.mjs";
import { captureBothSizes } from "./support/screenshots.mjs";
import { withSession } from "./support/session.mjs";
import { signInAt, turnStaffAccessOn } from "./support/staff.mjs";

const FIRST = ["Achieng", "Brian", "Cynthia", "Daniel", "Esther", "Faith", "George", "Halima", "Isaac", "Joy", "Kevin", "Lucy"];
const LAST = ["Otieno", "Kamau", "Njeri", "Kiprop", "Wambui", "Mwangi", "Ochieng", "Wanjiru", "Mutua", "Chebet"];

// 120 members named first × last, every tenth in each of the other states, and one whose long name, phone
// and plan make the widest row, frozen so that its row shows "Unfreeze".
const LONG_NAME = "Oluwaseyifunmilayo Wanjiku-Nyambura";
const MEMBERS = [
  ...Array.from({ length: FIRST.length * LAST.length }, (_, i) => ({
    full_name: `${FIRST[i % FIRST.length]} ${LAST[Math.floor(i / FIRST.length)]}`,
    phone: `07${10000000 + i}`,
    status: ["Active", "Active", "Active", "Expired", "Active", "Expiring", "Active", "Frozen", "Active", "Active"][i % 10],
  })),
  { full_name: LONG_NAME, phone: "+254712000111", status: "Frozen", long: true },
];
const TOTAL = MEMBERS.length;

async function seedMembers(api) {
  const plan = async (name, duration_days) =>
    (await api.post("/api/plan", { name, category: "Membership", duration_days, price: 3000 })).plan_id;
  const gold = await plan("Monthly Gold", 30);
  const week = await plan("Weekly Starter", 3);
  const corporate = await plan("Quarterly Corporate Wellness", 90);
  for (const member of MEMBERS) {
    const reply = await api.post("/api/member", {
      full_name: member.full_name,
      phone: member.phone,
      plan_id: member.long ? corporate : member.status === "Expiring" ? week : gold,
      start_date: member.status === "Expired" || member.long ? "2020-01-01" : "",
      payment_method: "Cash",
      locker_no: member.long ? "L-120" : "",
      emergency_contact: "",
    });
    if (member.status === "Frozen") await api.post("/api/renew", { member_id: reply.member.id, action: "freeze" });
  }
}

describe("members at scale", () => {
  const desk = withSession({ seed: seedMembers });
  const page = () => desk.page;
  const table = () => page().getByRole("table", { name: "Members" });
  const rows = () => table().locator("tbody tr");
  const search = () => page().getByLabel("Search members");
  const showing = (text) => page().getByText(text, { exact: true }).waitFor();
  const memberNumbers = () => rows().evaluateAll((list) => list.map((row) => row.dataset.member));
  const names = () => rows().locator("td:nth-child(2) strong").allInnerTexts();
  // Waits until every listed name has the text: the list of an earlier search may show the same count.
  const listed = (text) =>
    page().waitForFunction(
      (part) => {
        const found = [...document.querySelectorAll('table[aria-label="Members"] tbody td:nth-child(2) strong')];
        return found.length > 0 && found.every((name) => name.textContent.includes(part));
      },
      text,
    );

  it("pages through the members fifty at a time, newest first", async () => {
    await desk.openScreen("Members", "members");
    await showing(`Showing 1–50 of ${TOTAL} members.`);
    let numbers = await memberNumbers();
    assert.equal(numbers.length, 50);
    assert.equal(numbers[0], `GF-${1000 + TOTAL}`);

    const pages = [
      ["Next page", 51, 100],
      ["Last page", 101, TOTAL],
      ["Previous page", 51, 100],
      ["First page", 1, 50],
    ];
    for (const [button, from, to] of pages) {
      await page().getByRole("button", { name: button }).click();
      await showing(`Showing ${from}–${to} of ${TOTAL} members.`);
      numbers = await memberNumbers();
      assert.equal(numbers.length, to - from + 1, button);
      assert.equal(numbers[0], `GF-${1000 + TOTAL - from + 1}`, button);
      assert.equal(numbers.at(-1), `GF-${1000 + TOTAL - to + 1}`, button);
    }
    assert.equal(await page().getByRole("button", { name: "Previous page" }).isDisabled(), true);
  });

  it("searches and sorts on the server, and a slow answer to an older search never replaces a newer one", async () => {
    const asked = [];
    const onRequest = (request) => {
      const url = new URL(request.url());
      if (url.pathname === "/api/members") asked.push(url.searchParams);
    };
    page().on("request", onRequest);
    let release;
    const held = new Promise((resolve) => (release = resolve));
    const older = (url) => url.pathname === "/api/members" && url.searchParams.get("q") === "Wan";
    await page().route(older, async (route) => {
      await held;
      await route.continue();
    });
    try {
      const olderAsked = page().waitForRequest((request) => older(new URL(request.url())));
      await search().fill("Wan");
      await olderAsked;
      await search().fill("Wanjiru");
      await showing("Showing 1–12 of 12 members.");

      const olderAnswered = page().waitForResponse((response) => older(new URL(response.url())));
      release();
      await olderAnswered;
      await page().evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      await showing("Showing 1–12 of 12 members.");
      const found = await names();
      assert.equal(found.length, 12);
      assert.ok(found.every((name) => name.endsWith(" Wanjiru")), found.join(", "));
      assert.equal(found[0], "Lucy Wanjiru", "newest first");

      await page().getByLabel("Sort by").selectOption({ label: "Name" });
      await page().waitForFunction(
        () => document.querySelector('table[aria-label="Members"] tbody td:nth-child(2) strong')?.textContent === "Achieng Wanjiru",
      );
      assert.ok(asked.some((query) => query.get("q") === "Wanjiru" && query.get("sort") === "name"));
    } finally {
      release();
      page().off("request", onRequest);
      await page().unroute(older);
    }
  });

  it("counts each status over the members the search finds, and filters by them", async () => {
    const kiprop = MEMBERS.filter((member) => member.full_name.includes("Kiprop"));
    const count = (status) => kiprop.filter((member) => member.status === status).length;
    await search().fill("kiprop");
    await listed("Kiprop");
    await showing(`Showing 1–${kiprop.length} of ${kiprop.length} members.`);
    const chips = page().getByRole("group", { name: "Filter by status" }).getByRole("button");
    const labels = (await chips.allInnerTexts()).map((text) => text.replace(/\s+/g, " ").trim());
    assert.deepEqual(labels, [
      `All ${kiprop.length}`,
      ...["Active", "Expiring", "Expired", "Frozen"].map((status) => `${status} ${count(status)}`),
    ]);

    await chips.filter({ hasText: "Frozen" }).click();
    await showing(`Showing 1–${count("Frozen")} of ${count("Frozen")} members.`);
    for (const text of await rows().allInnerTexts()) assert.match(text, /Kiprop[\s\S]*Frozen/);
    await chips.filter({ hasText: "All" }).click();
  });

  it("keeps the last button of a long row inside the table at 1366 × 768", async () => {
    await page().setViewportSize(DESKTOP);
    await search().fill("Oluwaseyifunmilayo");
    await listed(LONG_NAME);
    const row = rows().filter({ hasText: LONG_NAME });
    const last = row.locator("td.actions .btn").last();
    await last.waitFor();
    assert.match(await last.getAttribute("aria-label"), /^Unfreeze /);
    const area = await page().locator(".table-wrap").boundingBox();
    const button = await last.boundingBox();
    assert.ok(
      button.x >= area.x && button.x + button.width <= area.x + area.width + 0.5,
      `the button spans ${button.x}–${button.x + button.width}, the table shows ${area.x}–${area.x + area.width}`,
    );
    await captureBothSizes(page(), "members-long-row");
  });

  it("offers members by name in the PT booking form, picked with the keyboard", async () => {
    await desk.openScreen("Trainers & PT", "trainers");
    const form = page().getByRole("form", { name: "Book a PT session" });
    const client = form.getByRole("combobox", { name: "Client name" });
    await client.fill("wanjiru");
    const offers = form.getByRole("listbox", { name: "Members found" }).getByRole("option");
    await offers.first().waitFor();
    assert.match(await offers.first().innerText(), /Achieng Wanjiru/);
    await client.press("ArrowDown");
    await client.press("ArrowDown");
    await client.press("Enter");
    assert.equal(await client.inputValue(), "Brian Wanjiru");
    assert.equal(await offers.count(), 0, "the offers close once one is taken");

    await client.fill("Kevin Mwang");
    await offers.first().waitFor();
    const { phoneOverflow } = await captureBothSizes(page(), "trainers-member-picker");
    assert.equal(phoneOverflow, 0, "the offers fit a phone");
    await client.press("Escape");
    assert.equal(await offers.count(), 0);
    assert.equal(await client.inputValue(), "Kevin Mwang", "any name may still be typed");
  });

  it("does not offer Freeze or Unfreeze to a cashier, who may still renew", async () => {
    await turnStaffAccessOn(desk.api, [
      { name: "Wanjiru Mwangi", username: "wanjiru", roleId: "cashier", pin: "5678" },
    ]);
    await page().reload();
    await signInAt(page(), "Wanjiru Mwangi (wanjiru)", "5678");
    await page().locator("header.topbar").getByText("Wanjiru Mwangi").waitFor();
    await desk.openScreen("Members", "members");
    await showing(`Showing 1–50 of ${TOTAL} members.`);
    const actions = table().locator("td.actions");
    assert.equal(await actions.getByRole("button", { name: /^(Freeze|Unfreeze) / }).count(), 0);
    assert.equal(await actions.getByRole("button", { name: /^Renew / }).count(), 50);
    assert.equal(await actions.getByRole("button", { name: /^Member card of / }).count(), 50);
  });
});
