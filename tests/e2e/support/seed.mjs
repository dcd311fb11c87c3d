// A small working club, entered through the API: plans, members in each state, visits, a trainer with
// sessions and a few sales. Journeys that read data (reports, the screen tour) start from it.
export async function seedClub(api) {
  const gold = await api.post("/api/plan", {
    name: "Monthly Gold",
    category: "Membership",
    duration_days: 30,
    price: 3000,
  });
  const week = await api.post("/api/plan", {
    name: "Weekly Starter",
    category: "Membership",
    duration_days: 3,
    price: 900,
  });
  await api.post("/api/plan", {
    name: "Gym Day Pass",
    category: "Day Pass",
    duration_days: 1,
    price: 400,
  });
  await api.post("/api/plan", {
    name: "PT Pack of 5",
    category: "PT Package",
    duration_days: 60,
    price: 11000,
  });
  const whey = await api.post("/api/plan", {
    name: "Whey Protein 2kg",
    category: "Supplement",
    price: 4500,
    stock_qty: 12,
  });
  await api.post("/api/plan", {
    name: "Energy Drink",
    category: "Supplement",
    price: 250,
    stock_qty: 4,
  });

  const people = [
    ["Achieng Otieno", "0712000111", gold.plan_id, ""],
    ["Brian Kamau", "0722000222", gold.plan_id, ""],
    ["Cynthia Njeri", "0733000333", week.plan_id, ""],
    ["Daniel Kiprop", "0744000444", gold.plan_id, "2020-01-01"],
    ["Esther Wambui", "0755000555", gold.plan_id, ""],
  ];
  const members = [];
  for (const [full_name, phone, plan_id, start_date] of people) {
    const reply = await api.post("/api/member", {
      full_name,
      phone,
      plan_id,
      start_date,
      payment_method: "M-Pesa",
      locker_no: "",
      emergency_contact: "",
    });
    members.push(reply.member);
  }
  await api.post("/api/renew", { member_id: members[4].id, action: "freeze" });
  for (const member of members.slice(0, 4))
    await api.post("/api/checkin", { query: member.nfc_qr_code });
  await api.post("/api/checkin", {
    walk_in: true,
    guest_name: "Walk-in Guest",
    payment_method: "Cash",
  });
  await api.post("/api/supplement-sale", {
    plan_id: whey.plan_id,
    qty: 2,
    member_name: "Brian Kamau",
    payment_method: "Card",
  });

  const coach = await api.post("/api/trainer", {
    full_name: "Coach Wanjiru",
    specialty: "HIIT & Boxing",
    commission_pct: 40,
    phone: "0766000666",
  });
  await api.post("/api/trainer", {
    full_name: "Coach Otieno",
    specialty: "Yoga",
    commission_pct: 35,
  });
  await api.post("/api/pt-session", {
    trainer_id: coach.trainer_id,
    member_name: "Achieng Otieno",
    fee: 2500,
  });
  const second = await api.post("/api/pt-session", {
    trainer_id: coach.trainer_id,
    member_name: "Brian Kamau",
    fee: 2000,
  });
  await api.post("/api/pt-session", {
    id: second.session.id,
    status: "Completed",
  });
  return { members };
}
