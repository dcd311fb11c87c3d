// The desk's forms under the slips of a busy counter: a double click, a screen left half-filled, a date
// picked in the past, the counter's next customer, and the payment method every form starts on.
import assert from "node:assert/strict";
import path from "node:path";
import { mkdirSync } from "node:fs";
import { describe, it } from "node:test";
import { DESKTOP } from "./support/browser.mjs";
import { withSession } from "./support/session.mjs";

const shots = process.env.E2E_SCREENSHOTS || path.resolve("e2e-screenshots");

describe("desk forms", () => {
  const desk = withSession({
    seed: async (api) => {
      await api.post("/api/plan", {
        name: "Monthly Gold",
        category: "Membership",
        duration_days: 30,
        price: 3000,
      });
      // Enough items that on a phone the sale starts below the fold.
      for (const [name, stock_qty] of [
        ["Energy Drink", 40],
        ["Protein Bar", 40],
        ["Shaker Bottle", 40],
        ["Whey Protein 2kg", 1],
      ]) {
        await api.post("/api/plan", {
          name,
          category: "Supplement",
          price: 250,
          stock_qty,
        });
      }
      await api.post("/api/member", {
        full_name: "Achieng Otieno",
        phone: "0712000111",
        payment_method: "M-Pesa",
      });
      await api.post("/api/trainer", {
        full_name: "Coach Wanjiru",
        commission_pct: 40,
      });
    },
  });

  const form = (name) => desk.page.getByRole("form", { name });
  const closeDialog = (name) =>
    desk.page
      .getByRole("dialog", { name })
      .getByRole("button", { name: "Close" })
      .click();
  const openRegistration = async () => {
    await desk.openScreen("Members", "members");
    await desk.page.getByRole("button", { name: "Register member" }).click();
  };
  const openRenewal = async () => {
    await desk.openScreen("Members", "members");
    await desk.page
      .getByRole("button", { name: "Renew Achieng Otieno" })
      .click();
  };
  const openNewTrainer = async () => {
    await desk.openScreen("Trainers & PT", "trainers");
    await desk.page.getByRole("button", { name: "New trainer" }).click();
  };
  const tile = (name) =>
    desk.page
      .getByRole("group", { name: "Items for sale" })
      .getByRole("button", { name: new RegExp(`^${name}`) });
  const closeTillReceipt = () =>
    desk.page
      .getByRole("dialog", { name: /^Receipt GF-SALE-/ })
      .getByRole("button", { name: "Close" })
      .click();
  const stored = async (list, match) =>
    (await desk.api.state())[list].filter(match).length;

  // Holds the form's POST requests until the double click is over, so the first is surely still in flight
  // when the second press lands, then lets them all through and waits for their answers.
  const holdPosts = async (route) => {
    let open;
    const gate = new Promise((resolve) => {
      open = resolve;
    });
    const sent = [];
    // On a busy machine the press's request may leave after dblclick() has returned: the hold is only
    // released once it has been caught, or it would pass unseen.
    let caught;
    const firstCaught = new Promise((resolve) => {
      caught = resolve;
    });
    const pattern = `**${route}`;
    await desk.page.route(pattern, async (request) => {
      if (request.request().method() === "POST") {
        sent.push(request.request());
        caught();
        await gate;
      }
      await request.continue();
    });
    return {
      sent,
      release: async () => {
        await firstCaught;
        open();
        await Promise.all(sent.map((request) => request.response()));
        await desk.page.unroute(pattern);
      },
    };
  };

  const DOUBLE_CLICKS = [
    {
      name: "a catalogue item",
      route: "/api/plan",
      open: () => desk.openScreen("Plans & stock", "catalogue"),
      fill: async () => {
        await form("New plan").getByLabel("Name").fill("Yoga Mat");
        await form("New plan").getByLabel("Price").fill("1200");
      },
      button: ["New plan", "Add to catalogue"],
      done: () =>
        desk.page
          .getByRole("table", { name: "Catalogue" })
          .getByText("Yoga Mat")
          .first()
          .waitFor(),
      count: () => stored("plans", (plan) => plan.name === "Yoga Mat"),
    },
    {
      name: "a trainer",
      route: "/api/trainer",
      open: openNewTrainer,
      fill: () =>
        form("New trainer").getByLabel("Trainer name").fill("Coach Baraka"),
      button: ["New trainer", "Add trainer"],
      done: () =>
        desk.page
          .getByRole("table", { name: "Trainers" })
          .getByText("Coach Baraka")
          .first()
          .waitFor(),
      count: () =>
        stored("trainers", (trainer) => trainer.full_name === "Coach Baraka"),
    },
    {
      name: "a PT booking",
      route: "/api/pt-session",
      open: () => desk.openScreen("Trainers & PT", "trainers"),
      fill: async () => {
        const booking = form("Book a PT session");
        await booking.getByLabel("Trainer").selectOption({ label: "Coach Wanjiru (40%)" });
        await booking.getByLabel("Client name").fill("Mary Atieno");
        await booking.getByLabel("Session fee").fill("1500");
      },
      button: ["Book a PT session", "Book and take payment"],
      done: () => closeDialog("PT session receipt"),
      count: () =>
        stored("pt_sessions", (session) => session.member_name === "Mary Atieno"),
    },
    {
      name: "a registration",
      route: "/api/member",
      open: openRegistration,
      fill: () =>
        form("Register a member").getByLabel("Full name").fill("Brian Kamau"),
      button: ["Register a member", "Register and take payment"],
      done: () => closeDialog("Member registered"),
      count: () =>
        stored("members", (member) => member.full_name === "Brian Kamau"),
    },
    {
      name: "a renewal",
      route: "/api/renew",
      open: openRenewal,
      fill: async () => {},
      button: ["Renew membership", "Renew and take payment"],
      done: () => closeDialog("Membership renewed"),
      count: () =>
        stored(
          "payments",
          (payment) =>
            payment.category === "Renewal" &&
            payment.member_name === "Achieng Otieno",
        ),
    },
    {
      name: "a sale",
      route: "/api/till-sale",
      open: () => desk.openScreen("Point of sale", "pos"),
      fill: () => tile("Protein Bar").click(),
      button: ["Sale", "Charge"],
      done: closeTillReceipt,
      count: () =>
        stored("payments", (payment) =>
          payment.item_name.includes("Protein Bar"),
        ),
    },
  ];

  it("records one item, trainer, booking, member, renewal or sale for a double click", async () => {
    const requestsAndRecords = {};
    for (const entry of DOUBLE_CLICKS) {
      await entry.open();
      await entry.fill();
      const held = await holdPosts(entry.route);
      const [formName, label] = entry.button;
      await form(formName).getByRole("button", { name: label }).dblclick();
      await held.release();
      await entry.done();
      requestsAndRecords[entry.name] = [held.sent.length, await entry.count()];
    }
    assert.deepEqual(
      requestsAndRecords,
      Object.fromEntries(DOUBLE_CLICKS.map((entry) => [entry.name, [1, 1]])),
    );
  });

  const PAYMENT_FORMS = [
    ["registration", openRegistration, "Register a member", () => closeDialog("Register a member")],
    ["renewal", openRenewal, "Renew membership", () => closeDialog("Renew Achieng Otieno")],
    ["sale", () => desk.openScreen("Point of sale", "pos"), "Sale"],
    ["PT booking", () => desk.openScreen("Trainers & PT", "trainers"), "Book a PT session"],
    ["walk-in day pass", () => desk.openScreen("Check-in desk", "checkin"), "Walk-in day pass"],
  ];

  it("starts every form that takes a payment on the same method", async () => {
    const methods = {};
    for (const [name, open, formName, close] of PAYMENT_FORMS) {
      await open();
      methods[name] = await form(formName)
        .getByLabel("Payment method")
        .inputValue();
      await close?.();
    }
    assert.deepEqual(
      methods,
      Object.fromEntries(PAYMENT_FORMS.map(([name]) => [name, "M-Pesa"])),
    );
  });

  it("starts the next sale empty, on the default customer and payment", async () => {
    await desk.openScreen("Point of sale", "pos");
    const sale = form("Sale");
    await tile("Energy Drink").click();
    await sale.getByLabel("Customer name").fill("Kevin Mwangi");
    await sale.getByLabel("Payment method").selectOption("Card");
    await sale.getByLabel("Payment reference").fill("CARD-77");
    await sale.getByRole("button", { name: "Charge" }).click();
    await closeTillReceipt();
    await desk.page
      .getByRole("region", { name: "Last sale" })
      .getByText(/KES 250\.00/)
      .waitFor();
    assert.equal(await sale.getByLabel("Customer name").inputValue(), "");
    assert.equal(await sale.getByLabel("Payment method").inputValue(), "M-Pesa");
    assert.equal(await sale.getByLabel("Payment reference").inputValue(), "");
    assert.equal(await sale.getByRole("list", { name: "Sale lines" }).count(), 0);
  });

  it("shows the server's refusal of a sale and drops it once the sale changes", async () => {
    await desk.openScreen("Point of sale", "pos");
    const sale = form("Sale");
    await tile("Whey Protein 2kg").click();
    // Another desk sells the last tub while this sale is open.
    const whey = (await desk.api.state()).plans.find((plan) => plan.name === "Whey Protein 2kg");
    await desk.api.post("/api/supplement-sale", { plan_id: whey.id, qty: 1, member_name: "Other desk" });
    await sale.getByRole("button", { name: "Charge" }).click();
    const refusal = sale.getByRole("alert");
    await refusal
      .getByText("Insufficient stock for Whey Protein 2kg: only 0 unit(s) available.", { exact: true })
      .waitFor();
    // Once the stock is loaded again the line says so, and the sale waits for it to be fixed.
    await sale.getByText("Only 0 of Whey Protein 2kg in stock now.").waitFor();
    assert.equal(await sale.getByRole("button", { name: "Charge" }).isDisabled(), true);
    await tile("Shaker Bottle").click();
    await refusal.waitFor({ state: "detached" });
    // Back to an untouched sale, so the next screen opens without the leave warning.
    await desk.page.getByRole("button", { name: "Empty the sale" }).click();
  });

  it("brings the sale into view with the focus in it when the phone's total bar is tapped", async () => {
    await desk.openScreen("Point of sale", "pos");
    await desk.page.setViewportSize({ width: 375, height: 740 });
    try {
      await desk.page.evaluate(() => window.scrollTo(0, 0));
      await tile("Shaker Bottle").click();
      await desk.page
        .getByRole("region", { name: "Sale total" })
        .getByRole("button", { name: "Show the sale" })
        .click();
      const heading = await desk.page
        .getByRole("heading", { name: "Sale", exact: true })
        .evaluate((element) => {
          const box = element.getBoundingClientRect();
          const menu = document.querySelector(".nav").getBoundingClientRect();
          return {
            top: box.top,
            menuBottom: menu.bottom,
            height: window.innerHeight,
            focusInSale: Boolean(document.activeElement.closest("form[aria-label='Sale']")),
          };
        });
      assert.ok(
        heading.top >= heading.menuBottom && heading.top < heading.height,
        `the sale heading is in view below the menu: ${JSON.stringify(heading)}`,
      );
      assert.ok(heading.focusInSale, "the focus is in the sale");
      mkdirSync(shots, { recursive: true });
      await desk.page.screenshot({
        path: path.join(shots, "pos-phone-item-tapped.png"),
      });
      await desk.page.getByRole("button", { name: "Empty the sale" }).click();
    } finally {
      await desk.page.setViewportSize(DESKTOP);
    }
  });

  const PAST_DATES = [
    {
      name: "registration with a start date already over",
      open: openRegistration,
      fill: async () => {
        const register = form("Register a member");
        await register.getByLabel("Full name").fill("Daniel Kiprop");
        await register.getByLabel("Start date").fill("2020-01-01");
        await register
          .locator(".notice-warn")
          .getByText("The start date 2020-01-01 is already over", { exact: false })
          .waitFor();
      },
      submit: () =>
        form("Register a member").getByRole("button", { name: "Register and take payment" }).click(),
      question: "Start date in the past",
      confirm: "Register from this date",
      receipt: "Member registered",
      count: () => stored("members", (member) => member.full_name === "Daniel Kiprop"),
      after: async () => {
        const member = (await desk.api.state()).members.find(
          (candidate) => candidate.full_name === "Daniel Kiprop",
        );
        assert.equal(member.start_date, "2020-01-01");
        assert.equal(member.status, "Expired");
      },
    },
    {
      name: "a PT session on a day already over",
      open: () => desk.openScreen("Trainers & PT", "trainers"),
      fill: async () => {
        const booking = form("Book a PT session");
        await booking.getByLabel("Trainer").selectOption({ label: "Coach Wanjiru (40%)" });
        await booking.getByLabel("Client name").fill("Lucy Chebet");
        await booking.getByLabel("Session date").fill("2021-03-04");
        await booking.getByLabel("Session fee").fill("2000");
      },
      submit: () =>
        form("Book a PT session").getByRole("button", { name: "Book and take payment" }).click(),
      question: "Session date in the past",
      confirm: "Book for this date",
      receipt: "PT session receipt",
      count: () => stored("pt_sessions", (session) => session.member_name === "Lucy Chebet"),
      after: async () => {
        const session = (await desk.api.state()).pt_sessions.find(
          (candidate) => candidate.member_name === "Lucy Chebet",
        );
        assert.equal(session.session_date, "2021-03-04");
      },
    },
  ];

  for (const entry of PAST_DATES) {
    it(`asks before sending ${entry.name}, and sends it once confirmed`, async () => {
      await entry.open();
      await entry.fill();
      const question = desk.page.getByRole("dialog", { name: entry.question });
      // Escape, the cancel button and a stray Enter (the focus starts on cancel) keep the form as it is
      // and send nothing.
      for (const refuse of [
        () => desk.page.keyboard.press("Escape"),
        () => desk.page.keyboard.press("Enter"),
        () => question.getByRole("button", { name: "Change the date" }).click(),
      ]) {
        await entry.submit();
        await question.waitFor();
        await refuse();
        await question.waitFor({ state: "detached" });
        assert.equal(await entry.count(), 0);
      }
      await entry.submit();
      await question.getByRole("button", { name: entry.confirm }).click();
      await desk.page.getByRole("dialog", { name: entry.receipt }).waitFor();
      assert.equal(await entry.count(), 1);
      await entry.after();
      await closeDialog(entry.receipt);
    });
  }

  const screenNow = () =>
    desk.page.locator("main[data-screen]").getAttribute("data-screen");
  // Resolves once the page has handled the next change of address, refused or not.
  const hashChanged = () =>
    desk.page.evaluate(
      () =>
        new Promise((resolve) =>
          window.addEventListener("hashchange", () => resolve(), {
            once: true,
          }),
        ),
    );
  const leaveByMenu = async () => {
    const changed = hashChanged();
    await desk.page
      .getByRole("navigation", { name: "Screens" })
      .getByRole("link", { name: "Payments" })
      .click();
    await changed;
  };
  // The menu is out of reach behind a dialog; Back is not, and is what a slip looks like.
  const leaveByBack = async () => {
    const changed = hashChanged();
    await desk.page.evaluate(() => history.back());
    await changed;
  };
  const reload = () =>
    desk.page.evaluate(() => window.location.reload()).catch(() => {});

  // Runs the action answering every browser dialog it raises, and tells which kinds were raised.
  const dialogsDuring = async (accept, action) => {
    const raised = [];
    const answer = async (dialog) => {
      raised.push(dialog.type());
      await (accept ? dialog.accept() : dialog.dismiss());
    };
    desk.page.on("dialog", answer);
    try {
      await action();
    } finally {
      desk.page.off("dialog", answer);
    }
    return raised;
  };

  const GUARDED = [
    {
      name: "registration",
      screen: "members",
      open: openRegistration,
      field: () => form("Register a member").getByLabel("Phone"),
      leave: leaveByBack,
    },
    {
      name: "renewal",
      screen: "members",
      open: openRenewal,
      field: () => form("Renew membership").getByLabel("Payment reference"),
      leave: leaveByBack,
    },
    {
      name: "catalogue item",
      screen: "catalogue",
      open: () => desk.openScreen("Plans & stock", "catalogue"),
      field: () => form("New plan").getByLabel("Name"),
      leave: leaveByMenu,
    },
    {
      name: "trainer",
      screen: "trainers",
      open: openNewTrainer,
      field: () => form("New trainer").getByLabel("Trainer phone"),
      leave: leaveByBack,
    },
    {
      name: "PT booking",
      screen: "trainers",
      open: () => desk.openScreen("Trainers & PT", "trainers"),
      field: () => form("Book a PT session").getByLabel("Notes"),
      leave: leaveByMenu,
    },
    {
      name: "sale",
      screen: "pos",
      open: () => desk.openScreen("Point of sale", "pos"),
      field: () => form("Sale").getByLabel("Customer name"),
      leave: leaveByMenu,
    },
    {
      name: "settings",
      screen: "settings",
      open: () => desk.openScreen("Settings", "settings"),
      field: () => form("Club settings").getByLabel("Tagline"),
      leave: leaveByMenu,
    },
  ];

  it("warns before a changed form is left or reloaded, keeps it on a no, and lets it go once saved", async () => {
    const TYPED = "typed, not saved";
    for (const entry of GUARDED) {
      await desk.openScreen("Dashboard", "dashboard");
      await entry.open();
      const untouched = await dialogsDuring(false, entry.leave);
      assert.deepEqual(untouched, [], `${entry.name}: untouched, no warning`);
      assert.notEqual(await screenNow(), entry.screen);

      await entry.open();
      await entry.field().fill(TYPED);
      const refused = await dialogsDuring(false, entry.leave);
      assert.deepEqual(refused, ["confirm"], `${entry.name}: leaving asks`);
      assert.equal(await screenNow(), entry.screen, `${entry.name}: a no stays`);
      assert.match(desk.page.url(), new RegExp(`#/${entry.screen}$`));
      assert.equal(await entry.field().inputValue(), TYPED);

      const reloadRefused = await dialogsDuring(false, reload);
      assert.deepEqual(reloadRefused, ["beforeunload"], `${entry.name}: a reload asks`);
      assert.equal(await entry.field().inputValue(), TYPED);

      const accepted = await dialogsDuring(true, entry.leave);
      assert.deepEqual(accepted, ["confirm"]);
      assert.notEqual(await screenNow(), entry.screen, `${entry.name}: a yes leaves`);
    }

    await desk.openScreen("Plans & stock", "catalogue");
    await form("New plan").getByLabel("Name").fill("Resistance Band");
    await form("New plan").getByLabel("Price").fill("800");
    await form("New plan")
      .getByRole("button", { name: "Add to catalogue" })
      .click();
    await desk.page
      .getByRole("table", { name: "Catalogue" })
      .getByText("Resistance Band")
      .waitFor();
    const afterSave = await dialogsDuring(false, () =>
      desk.openScreen("Dashboard", "dashboard"),
    );
    assert.deepEqual(afterSave, [], "saved, no warning");
  });
});
