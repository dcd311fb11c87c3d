// A club of 50,000 members, seeded into the database before the program opens it: the Members screen finds
// members by part of a name and by number, and the check-in desk lets members in by number and, when a name
// matches several, through the chooser. The limits are generous on purpose: they catch a page that freezes
// on a large club, never a slow one (the speed aims are measured in bench/ui).
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { seededClub } from "./support/large_club.mjs";
import { withSession } from "./support/session.mjs";

const FROZEN_PAGE_MS = 30_000;

// Polls check() until it gives something other than null or false, for at most the frozen-page limit.
async function eventually(what, check) {
  const deadline = Date.now() + FROZEN_PAGE_MS;
  for (;;) {
    const result = await check();
    if (result) return result;
    if (Date.now() > deadline)
      throw new Error(`${what}: not within ${FROZEN_PAGE_MS / 1000} s`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

describe("a club of 50,000 members", () => {
  // A smaller history than a real club's keeps the seeding short; the member count is what the screens meet.
  const desk = withSession({
    prepare: seededClub({ members: 50_000, checkins: 20_000, payments: 20_000 }),
  });
  let newest;
  let surname;

  const membersTable = () =>
    desk.page.getByRole("table", { name: "Members" });
  const searchMembers = async (text) => {
    await desk.page.getByLabel("Search members").fill(text);
    return eventually(`members matching "${text}" shown`, async () => {
      const rows = await membersTable().locator("tbody tr").allInnerTexts();
      return rows.length > 0 && rows.every((row) => row.includes(text))
        ? rows
        : null;
    });
  };
  const scan = async (text) => {
    const field = desk.page.getByLabel("Member code, number, phone or name");
    await field.fill(text);
    await field.press("Enter");
  };
  const bannerNaming = (name) =>
    desk.page.locator(".banner[data-status]").filter({ hasText: name });

  it("opens the Members screen on the newest members", async () => {
    ({
      members: [newest],
    } = await desk.api.get("/api/members?sort=newest&limit=1"));
    surname = newest.full_name.split(" ").at(-1);
    await desk.openScreen("Members", "members");
    await membersTable()
      .getByText(newest.member_no, { exact: true })
      .waitFor({ timeout: FROZEN_PAGE_MS });
  });

  it("finds the members sharing a surname, and one member by number", async () => {
    const namesakes = await searchMembers(surname);
    assert.ok(
      namesakes.length > 1,
      `a surname is shared by many members of a large club: ${namesakes.length} shown`,
    );
    const [row] = await searchMembers(newest.member_no);
    assert.match(row, new RegExp(newest.full_name));
  });

  it("checks a member in at the desk by number", async () => {
    await desk.openScreen("Check-in desk", "checkin");
    await scan(newest.member_no);
    await bannerNaming(newest.full_name).waitFor({ timeout: FROZEN_PAGE_MS });
  });

  it("offers the members a surname matches, and checks in the one picked", async () => {
    await scan(surname);
    const chooser = desk.page.getByRole("dialog", { name: "Choose member" });
    const options = chooser.getByRole("option");
    await options.first().waitFor({ timeout: FROZEN_PAGE_MS });
    const offered = await options.allInnerTexts();
    assert.ok(offered.length > 1, `several members offered: ${offered.length}`);
    for (const option of offered) assert.match(option, new RegExp(surname));
    const picked = await options.first().locator("strong").innerText();
    await options.first().click();
    await bannerNaming(picked).waitFor({ timeout: FROZEN_PAGE_MS });
    await chooser.waitFor({ state: "hidden" });
  });
});
