// A small club's state document as the desk pushes it to its room: every top-level key in the desk's order,
// three members (one whose name is markup, to prove it stays text), two check-ins today and one yesterday.
const pad = (n) => String(n).padStart(2, "0");

function localDay(offset) {
  const date = new Date();
  date.setDate(date.getDate() + offset);
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

export const MARKUP_NAME = '<img src=x onerror="window.__injected=1">Otieno';

export function roomSnapshot() {
  const today = localDay(0);
  const yesterday = localDay(-1);
  const member = (id, no, name, phone, planId, planName, expiryOffset, status, checkins) => ({
    id,
    member_no: no,
    full_name: name,
    phone,
    nfc_qr_code: `QR-${no}`,
    plan_id: planId,
    plan_name: planName,
    start_date: localDay(expiryOffset - 30),
    expiry_date: localDay(expiryOffset),
    status,
    locker_no: "",
    emergency_contact: "",
    total_checkins: checkins,
    days_left: expiryOffset,
    created_at: `${localDay(expiryOffset - 30)} 09:00:00`,
  });
  const checkin = (id, memberId, no, name, time, method, result) => ({
    id,
    member_id: memberId,
    member_no: no,
    member_name: name,
    checkin_time: time,
    method,
    access_result: result,
    notes: "",
  });
  return {
    settings: {
      club_name: "Kilele Fitness",
      branch_name: "Westlands",
      preset_type: "neighborhood_gym_ke",
      currency: "KES",
      paybill_no: "",
      till_no: "",
      tax_pin: "",
      phone: "0700 100 200",
      receipt_footer: "",
      expiry_alert_days: 5,
      freeze_allowed: true,
      brand_color: "#16a34a",
      address_line: "",
      tagline: "",
      logo_data_uri: "",
      logoDataURI: "",
    },
    kpis: {
      active_members: 2,
      monthly_revenue: 12500,
      total_revenue: 48250.5,
      checkins_today: 2,
      expiring_soon: 1,
      expired_count: 1,
      frozen_count: 0,
      total_members: 3,
      pt_sessions_count: 0,
      trainer_payouts: 0,
      low_stock_supplements: 0,
    },
    progress: { health_pct: 67, status_label: "2 Renewal Alert(s)" },
    plans: [
      { id: 4, name: "Daily Pass", category: "Day Pass", duration_days: 1, price: 400, stock_qty: 0, active: true },
      { id: 1, name: "Monthly Membership", category: "Membership", duration_days: 30, price: 3500, stock_qty: 0, active: true },
      { id: 3, name: "Quarterly Membership", category: "Membership", duration_days: 90, price: 9500, stock_qty: 0, active: true },
      { id: 5, name: "Old Annual", category: "Membership", duration_days: 365, price: 30000, stock_qty: 0, active: false },
    ],
    members: [
      member(3, "GF-1003", MARKUP_NAME, "0722 333 444", 1, "Monthly Membership", -3, "Expired", 4),
      member(2, "GF-1002", "Amina Wanjiru", "0711 222 333", 1, "Monthly Membership", 2, "Expiring", 12),
      member(1, "GF-1001", "Peter Kamau", "0700 111 222", 3, "Quarterly Membership", 40, "Active", 30),
    ],
    checkins: [
      checkin(3, 2, "GF-1002", "Amina Wanjiru", `${today} 07:45:10`, "QR/NFC", "Granted"),
      checkin(2, 0, "WALK-IN", "Walk-In Day Pass Guest", `${today} 06:30:00`, "Walk-In", "Day Pass"),
      checkin(1, 1, "GF-1001", "Peter Kamau", `${yesterday} 18:05:00`, "QR/NFC", "Granted"),
    ],
    trainers: [],
    pt_sessions: [],
    payments: [],
    daily_flow: [-6, -5, -4, -3, -2, -1, 0].map((offset) => {
      const date = localDay(offset);
      return { date, label: date.slice(5, 10), revenue: 0, checkins: offset === 0 ? 2 : offset === -1 ? 1 : 0 };
    }),
    category_breakdown: [],
  };
}
