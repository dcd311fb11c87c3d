// Settings save rules, the member status rule at the alert-window edges, and the dashboard figures.
#include <gtest/gtest.h>

#include "store_fixture.h"

namespace {

// The helpers go through the store's own save and read, except AddMemberExpiring: it writes the
// row directly, so that a test can pair an expiry date with a status that does not fit it.
class SettingsTest : public StoreTest {
 protected:
  // Returns the settings read back from the store, not the ones passed in, so a caller sees any
  // correction made on saving. The check is an EXPECT because ASSERT macros cannot be used in a
  // function that returns a value.
  TGymSettings Saved(TGymSettings changes) {
    std::string error;
    EXPECT_TRUE(Db().SaveSettings(changes, error)) << error;
    TGymSettings stored;
    Db().GetSettings(stored);
    return stored;
  }
  TGymSettings Current() {
    TGymSettings settings;
    Db().GetSettings(settings);
    return settings;
  }
  // Starts from the stored settings because a save takes the whole record; a fresh one would
  // overwrite the other fields too.
  void SetAlertDays(int days) {
    TGymSettings settings = Current();
    settings.expiry_alert_days = days;
    Saved(settings);
  }
  // A member row with a given expiry and status, written directly.
  int AddMemberExpiring(const std::string& expiry, const std::string& status = "Active") {
    // Static, so it keeps counting across the tests of one run and no two rows share a number or
    // code. The first is GF-5001, well clear of the GF-1001 that registration starts from.
    static int serial = 5000;
    ++serial;
    auto insert = Db().OpenQuery(
        "INSERT INTO members (member_no, full_name, phone, nfc_qr_code, plan_name, start_date, expiry_date, status, "
        "created_at) VALUES (:no, 'Test', '', :code, 'Monthly', '2025-01-01', :exp, :st, '2025-01-01 00:00:00');");
    insert.bind(":no", "GF-" + std::to_string(serial));
    insert.bind(":code", "QR-GF-" + std::to_string(serial));
    insert.bind(":exp", expiry);
    insert.bind(":st", status);
    insert.exec();
    // Has to be read before another insert on this connection replaces it.
    return Db().LastInsertId();
  }
  std::string StatusOf(int id) {
    TMemberRecord member;
    Db().GetMember(id, member);
    return member.status;
  }
};

TEST_F(SettingsTest, SaveCorrectsPolicyValuesSilently) {
  struct Case {
    int alert_days_in;
    int alert_days_stored;
    const char* currency_in;
    const char* currency_stored;
    const char* colour_in;
    const char* colour_stored;
  };
  // Alert days of 0 and -3 become the default 5, not the nearest limit, while 61 is cut to 60; 1
  // and 60 are kept as they are. Currency is trimmed and put in capitals, and an empty one becomes
  // KES. A blank colour becomes the preset green, but "red" stays, so a colour need not be in hex
  // form.
  for (const Case& c : {Case{0, 5, " usd ", "USD", " #ff0000 ", "#ff0000"}, Case{61, 60, "", "KES", "", "#16a34a"},
                        Case{-3, 5, "kes", "KES", "red", "red"}, Case{1, 1, "EUR", "EUR", "#000", "#000"},
                        Case{60, 60, "Ksh", "KSH", "  ", "#16a34a"}}) {
    // Each case begins with what the last one stored, but sets all three tested fields again, so
    // nothing carries over into the checks.
    TGymSettings changes = Current();
    changes.expiry_alert_days = c.alert_days_in;
    changes.currency = c.currency_in;
    changes.brand_color = c.colour_in;
    const TGymSettings stored = Saved(changes);
    EXPECT_EQ(stored.expiry_alert_days, c.alert_days_stored) << c.alert_days_in;
    EXPECT_EQ(stored.currency, c.currency_stored) << c.currency_in;
    EXPECT_EQ(stored.brand_color, c.colour_stored) << c.colour_in;
  }
}

TEST_F(SettingsTest, SaveTrimsTextButKeepsTheLogoAsGiven) {
  TGymSettings changes = Current();
  changes.club_name = "  Iron Temple ";
  changes.preset_type = " custom ";
  changes.paybill_no = " 247247 ";
  // The outer spaces are deliberate: this is the one text field here that must come back
  // untrimmed.
  changes.logo_data_uri = " data:image/png;base64,AAAA ";
  // The preset is true, so reading false back shows that the flag was really written.
  changes.freeze_allowed = false;
  const TGymSettings stored = Saved(changes);
  EXPECT_EQ(stored.club_name, "Iron Temple");
  EXPECT_EQ(stored.preset_type, "custom");
  EXPECT_EQ(stored.paybill_no, "247247");
  EXPECT_EQ(stored.logo_data_uri, " data:image/png;base64,AAAA ");
  EXPECT_FALSE(stored.freeze_allowed);
}

TEST_F(SettingsTest, EmptyClubNameIsRefusedAndNothingChanges) {
  TGymSettings changes = Current();
  changes.club_name = "   ";
  // A valid change beside the blank name: the currency must stay KES, which shows that a refusal
  // drops the whole save and not just the bad field.
  changes.currency = "USD";
  std::string error;
  EXPECT_FALSE(Db().SaveSettings(changes, error));
  EXPECT_EQ(error, "Club or Gym name cannot be empty.");
  EXPECT_EQ(Current().currency, "KES");
  EXPECT_EQ(Current().club_name, "Zevaro Fit Athletics & Gym");
}

TEST_F(SettingsTest, StatusRuleAtTheAlertWindowEdges) {
  // Today is 2025-06-10 and the window is 5 days.
  const int yesterday = AddMemberExpiring("2025-06-09");
  // The expiry date itself still counts as a day of membership, so a member who ends today is
  // Expiring, not Expired.
  const int today = AddMemberExpiring("2025-06-10");
  // June 10 plus 5 days is June 15, the last day inside the window; June 16 is the first outside
  // it.
  const int window_end = AddMemberExpiring("2025-06-15");
  // Stored as Expired with a date still ahead, to show that the refresh also corrects a status
  // back to Active.
  const int after_window = AddMemberExpiring("2025-06-16", "Expired");
  // Long past its date, yet the refresh must leave it alone: Frozen takes precedence over the
  // dates.
  const int frozen = AddMemberExpiring("2020-01-01", "Frozen");
  Db().RefreshMemberStatuses();
  EXPECT_EQ(StatusOf(yesterday), "Expired");
  EXPECT_EQ(StatusOf(today), "Expiring");
  EXPECT_EQ(StatusOf(window_end), "Expiring");
  EXPECT_EQ(StatusOf(after_window), "Active");
  EXPECT_EQ(StatusOf(frozen), "Frozen");
}

TEST_F(SettingsTest, LoweringTheAlertWindowTurnsExpiringMembersActiveAtOnce) {
  const int member = AddMemberExpiring("2025-06-14");
  Db().RefreshMemberStatuses();
  ASSERT_EQ(StatusOf(member), "Expiring");
  // The expiry is 4 days away: inside a window of 5, outside 2 and inside 10. No refresh is called
  // after either change, so saving the settings has to restate the members by itself.
  SetAlertDays(2);
  EXPECT_EQ(StatusOf(member), "Active");
  SetAlertDays(10);
  EXPECT_EQ(StatusOf(member), "Expiring");
}

TEST_F(SettingsTest, EmptyClubHasZeroFigures) {
  TClubKpis kpis;
  // A leftover value, to show that GetKpis overwrites what the caller passes in and does not add
  // to it.
  kpis.total_members = 99;
  Db().GetKpis(kpis);
  EXPECT_EQ(kpis.total_members, 0);
  EXPECT_EQ(kpis.active_members, 0);
  EXPECT_EQ(kpis.checkins_today, 0);
  EXPECT_EQ(kpis.pt_sessions_count, 0);
  EXPECT_EQ(kpis.low_stock_supplements, 0);
  // SQL's SUM over no rows is NULL, not zero; an empty club must still show 0 for its money
  // figures.
  EXPECT_EQ(kpis.total_revenue, 0);
  EXPECT_EQ(kpis.monthly_revenue, 0);
  EXPECT_EQ(kpis.trainer_payouts, 0);
}

TEST_F(SettingsTest, DashboardFiguresCountEachRule) {
  AddMemberExpiring("2025-07-30");                  // Active
  AddMemberExpiring("2025-06-12");                  // Expiring
  AddMemberExpiring("2025-06-01");                  // Expired
  AddMemberExpiring("2025-09-01", "Frozen");        // Frozen
  // The first three rows are all written as Active; this sorts them by date into Active, Expiring
  // and Expired before the figures are read.
  Db().RefreshMemberStatuses();
  // All three payments make the total: 1000.10 + 2000.20 + 0.35 = 3000.65. The monthly figure
  // leaves out the one from 31 days ago: 1000.10 + 0.35 = 1000.45. No other payments exist, as the
  // member rows were written directly.
  Exec("INSERT INTO payments (receipt_no, member_name, item_name, category, amount, payment_method, created_at) VALUES "
       "('GF-PAY-001', 'a', 'x', 'Membership', 1000.10, 'Cash', '2025-05-11 08:00:00'),"  // exactly 30 days ago
       "('GF-PAY-002', 'b', 'x', 'Membership', 2000.20, 'Cash', '2025-05-10 23:59:59'),"  // 31 days ago
       "('GF-PAY-003', 'c', 'x', 'Supplement', 0.35, 'Cash', '2025-06-10 09:00:00');");
  // Two of these fall on June 10. The Expired Alert counts as well, since the figure is of
  // check-ins whatever their result; the third misses the day by one second.
  Exec("INSERT INTO checkins (member_id, member_no, member_name, checkin_time, method, access_result) VALUES "
       "(1, 'GF-1', 'a', '2025-06-10 06:00:00', 'QR/NFC', 'Granted'),"
       "(1, 'GF-1', 'a', '2025-06-10 19:00:00', 'QR/NFC', 'Expired Alert'),"
       "(1, 'GF-1', 'a', '2025-06-09 23:59:59', 'QR/NFC', 'Granted');");
  // The cancelled session is still counted among the 3, but its cut is not paid out: 1000.01 +
  // 1000.02 = 2000.03.
  Exec("INSERT INTO pt_sessions (trainer_id, trainer_name, member_name, session_date, fee, trainer_cut, status) VALUES "
       "(1, 't', 'a', '2025-06-10', 2500, 1000.01, 'Scheduled'),"
       "(1, 't', 'b', '2025-06-10', 2500, 1000.02, 'Completed'),"
       "(1, 't', 'c', '2025-06-10', 2500, 1000.00, 'Cancelled');");
  // A stock of 5 is low and 6 is not. The hidden supplement and the day pass both have none in
  // stock, yet neither counts: only supplements on offer do.
  AddPlan("Whey low", "Supplement", 0, 10, 5);
  AddPlan("Whey ok", "Supplement", 0, 10, 6);
  AddPlan("Whey hidden", "Supplement", 0, 10, 0, false);
  AddPlan("Day low", "Day Pass", 1, 10, 0);

  TClubKpis kpis;
  Db().GetKpis(kpis);
  EXPECT_EQ(kpis.total_members, 4);
  // Expiring members are still active, so this is the Active one plus the Expiring one, and the
  // four status figures add up to more than the total.
  EXPECT_EQ(kpis.active_members, 2);
  EXPECT_EQ(kpis.expiring_soon, 1);
  EXPECT_EQ(kpis.expired_count, 1);
  EXPECT_EQ(kpis.frozen_count, 1);
  EXPECT_DOUBLE_EQ(kpis.total_revenue, 3000.65);
  EXPECT_DOUBLE_EQ(kpis.monthly_revenue, 1000.45);
  EXPECT_EQ(kpis.checkins_today, 2);
  EXPECT_EQ(kpis.pt_sessions_count, 3);
  EXPECT_DOUBLE_EQ(kpis.trainer_payouts, 2000.03);
  EXPECT_EQ(kpis.low_stock_supplements, 1);
}

}  // namespace
