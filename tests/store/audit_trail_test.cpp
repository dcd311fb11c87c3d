// The acting member of staff and the audit trail: who each change and payment is recorded for, the entry
// every kind of change writes, and reading the trail back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store_fixture.h"

namespace {

// Each test makes changes through the store's own calls, then compares what the audit trail and
// the payment_staff table hold afterwards. The acting member of staff is state kept by the
// database object, so it has to be set before the change that should carry the name. SetUp leaves
// one plan and one member, whose registration already used GF-PAY-001, and later numbers count on
// from there. The kinds of change share one parameterised test fed by a table, while the paging
// test writes its own entries at chosen times.
class AuditTrailTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    AddPlan("Monthly", "Membership", 30, 3000);
    Register("Amina Njeri", 1);  // GF-1001, until 2025-07-10, paid with GF-PAY-001
  }

  std::vector<TAuditEntry> Entries(const TAuditQuery& query = {}) {
    TAuditPage page;
    Db().ReadAudit(query, page);
    return page.entries;
  }
  // Relies on ReadAudit giving the newest entry first. An empty trail yields a blank entry, so a
  // test fails on its comparison instead of calling front() on an empty vector.
  TAuditEntry Newest() {
    const std::vector<TAuditEntry> entries = Entries();
    return entries.empty() ? TAuditEntry{} : entries.front();
  }
  // "(none)" tells a payment without a staff row from one whose stored name is blank.
  std::string StaffOfPayment(int payment_id) {
    auto row = Db().OpenQuery("SELECT staff FROM payment_staff WHERE payment_id = :id;");
    row.bind(":id", payment_id);
    return row.executeStep() ? row.getColumn("staff").getString() : "(none)";
  }
};

TEST_F(AuditTrailTest, TheActingStaffIsTheActorOfTheEntryAndTheStaffOfThePayment) {
  struct TCase {
    const char* set;
    const char* expected;
  };
  // The order matters, because all cases run on one database: the unset case has to come before
  // any call to SetActingStaff. The blank names follow "Amy Wanjiru", so they show that a blank
  // name goes back to "Front desk" and does not keep the name before it.
  const TCase cases[] = {
      {nullptr, "Front desk"},  // never set
      {"  Amy Wanjiru ", "Amy Wanjiru"},
      {"", "Front desk"},
      {" \t ", "Front desk"},
  };
  for (const TCase& c : cases) {
    if (c.set != nullptr) Db().SetActingStaff(c.set);
    EXPECT_EQ(Db().ActingStaff(), c.expected);
    TMemberRecord member;
    TPaymentRecord payment;
    std::string error;
    // Renewing again in each round gives that round its own payment and its own newest entry to
    // check.
    ASSERT_TRUE(Db().MemberAction({1, "", 0, "renew", "Cash", ""}, member, payment, error)) << error;
    EXPECT_EQ(Newest().actor, c.expected) << (c.set ? c.set : "(never set)");
    EXPECT_EQ(StaffOfPayment(payment.id), c.expected) << (c.set ? c.set : "(never set)");
  }
}

TEST_F(AuditTrailTest, AScopeLendsTheActingStaffForItsLifetimeOnly) {
  Db().SetActingStaff("Owner");
  {
    // The scope needs a name: an unnamed temporary would end at the semicolon and give the old
    // name back at once.
    const TActingStaffScope scope(Db(), "desk.amy");
    EXPECT_EQ(Db().ActingStaff(), "desk.amy");
    {
      // A blank name in a nested scope means the default, not the name of the scope around it;
      // when it ends, "desk.amy" returns.
      const TActingStaffScope inner(Db(), "");
      EXPECT_EQ(Db().ActingStaff(), "Front desk");
    }
    EXPECT_EQ(Db().ActingStaff(), "desk.amy");
  }
  EXPECT_EQ(Db().ActingStaff(), "Owner");
}

TEST_F(AuditTrailTest, EveryOperationThatTakesMoneyNotesWhoTookIt) {
  AddPlan("Whey", "Supplement", 0, 4500, 10);
  int trainer_id = 0;
  std::string error;
  ASSERT_TRUE(Db().SaveTrainer({0, "Coach Otieno", "0722", "Yoga", 40, true}, trainer_id, error)) << error;
  // Set only after SetUp has registered Amina, so GF-PAY-001 stays with "Front desk" and the
  // payments below belong to "desk.amy".
  Db().SetActingStaff("desk.amy");

  Register("Brian", 1);
  TMemberRecord member;
  TPaymentRecord payment;
  ASSERT_TRUE(Db().MemberAction({1, "", 0, "renew", "Cash", ""}, member, payment, error)) << error;
  TCheckinOutcome outcome;
  ASSERT_TRUE(Db().CheckInMember({0, "", "walk-in", true, "Guest", "Cash", "", ""}, outcome));
  int remaining = 0;
  // Plan 2 is the Whey added above; Monthly from SetUp is plan 1.
  ASSERT_TRUE(Db().RecordSupplementSale({2, 1, "", "Cash", ""}, payment, remaining, error)) << error;
  TPTSessionRecord session;
  ASSERT_TRUE(Db().SavePTSession({0, trainer_id, "Amina Njeri", "", 2500, "Scheduled", "Cash", "", ""}, session,
                                 payment, error))
      << error;

  // The first registration came before anyone signed in.
  auto staff = Db().OpenQuery(
      "SELECT p.receipt_no, COALESCE(s.staff, '(none)') AS staff FROM payments p LEFT JOIN payment_staff s ON "
      "s.payment_id = p.id ORDER BY p.id;");
  // The left join keeps a payment that has no staff row and shows it as "(none)", so a missing
  // note fails the comparison instead of dropping out of the list.
  std::vector<std::string> rows;
  while (staff.executeStep()) {
    rows.push_back(staff.getColumn("receipt_no").getString() + " " + staff.getColumn("staff").getString());
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"GF-PAY-001 Front desk", "GF-PAY-002 desk.amy", "GF-PAY-003 desk.amy",
                                            "GF-PAY-004 desk.amy", "GF-PAY-005 desk.amy",
                                            "GF-PAY-006 desk.amy"}));
}

// One row of the table: change runs against a freshly set up club, and the three texts after it
// must equal the newest entry exactly.
struct TEntryCase {
  const char* name;
  std::function<void(TGymFitDB&)> change;
  const char* action;
  const char* subject;
  const char* details;
};

void Succeeds(bool done, const std::string& error) { EXPECT_TRUE(done) << error; }

// Acts on member 1, the one SetUp registered. A renewal counts from the stored expiry, not from
// today: 2025-07-10 plus 30 days gives 2025-08-09.
void MemberAction(TGymFitDB& db, const char* action) {
  TMemberRecord member;
  TPaymentRecord payment;
  std::string error;
  Succeeds(db.MemberAction({1, "", 0, action, "Cash", ""}, member, payment, error), error);
}

// Loads the stored settings before editing them, so the fields a case leaves alone are saved back
// unchanged and stay out of the entry's details.
void SaveSettings(TGymFitDB& db, const std::function<void(TGymSettings&)>& edit,
                  const char* action = NAuditAction::kSettingsSave) {
  TGymSettings settings;
  db.GetSettings(settings);
  edit(settings);
  std::string error;
  Succeeds(db.SaveSettings(settings, error, action), error);
}

const TEntryCase kEntryCases[] = {
    {"Registration",
     [](TGymFitDB& db) {
       TMemberRecord member;
       TPaymentRecord payment;
       std::string error;
       // The entry shows stored values, not typed ones: the name loses its outer spaces and
       // "mpesa" becomes "M-Pesa". Thirty days from 2025-06-10 give 2025-07-10.
       Succeeds(db.RegisterMember({" Brian Otieno ", "0711", 1, "", "", "", "mpesa", ""}, member, payment, error),
                error);
     },
     "Registration", "GF-1002 (Brian Otieno)", "Monthly until 2025-07-10; KES 3,000.00 by M-Pesa, GF-PAY-002"},
    {"Renewal", [](TGymFitDB& db) { MemberAction(db, "renew"); }, "Renewal", "GF-1001 (Amina Njeri)",
     "Monthly, expiry: 2025-07-10 -> 2025-08-09; KES 3,000.00 by Cash, GF-PAY-002"},
    {"Freeze", [](TGymFitDB& db) { MemberAction(db, "freeze"); }, "Freeze", "GF-1001 (Amina Njeri)",
     "status: Active -> Frozen"},
    {"Unfreeze",
     [](TGymFitDB& db) {
       // Only a frozen member can show the change from Frozen to Active, so the freeze goes first;
       // its own entry is then no longer the newest.
       MemberAction(db, "freeze");
       MemberAction(db, "unfreeze");
     },
     "Unfreeze", "GF-1001 (Amina Njeri)", "status: Frozen -> Active"},
    {"NewPlan",
     [](TGymFitDB& db) {
       int id = 0;
       std::string error;
       // Id 0 makes a new plan, and its entry lists the values as stored: "protein" has become
       // "Supplement" and -3 days has become 0.
       Succeeds(db.SavePlan({0, " Whey ", "protein", -3, 4500, 10, true}, id, error), error);
     },
     "Plan save", "Plan 2 (Whey)",
     "New plan: name: \"Whey\"; category: \"Supplement\"; duration_days: 0; price: 4500; stock_qty: 10; active: yes"},
    {"PlanChange",
     [](TGymFitDB& db) {
       int id = 0;
       std::string error;
       // An existing id gives old and new values for the fields that differ, here price and
       // active; the name, category and duration match and are left out.
       Succeeds(db.SavePlan({1, "Monthly", "Membership", 30, 3499.5, 0, false}, id, error), error);
     },
     "Plan save", "Plan 1 (Monthly)", "price: 3000 -> 3499.5; active: yes -> no"},
    {"NewTrainer",
     [](TGymFitDB& db) {
       int id = 0;
       std::string error;
       Succeeds(db.SaveTrainer({0, "Coach Otieno", " 0722 ", "yoga", 40, true}, id, error), error);
     },
     "Trainer save", "Trainer 1 (Coach Otieno)",
     "New trainer: full_name: \"Coach Otieno\"; phone: \"0722\"; specialty: \"Yoga & Mobility\"; "
     "commission_pct: 40; active: yes"},
    {"TrainerChange",
     [](TGymFitDB& db) {
       int id = 0;
       std::string error;
       // This save supplies the id for the next one. Only the second save's entry is compared, and
       // it omits the unchanged name but shows the emptied phone as "".
       Succeeds(db.SaveTrainer({0, "Coach Otieno", "0722", "yoga", 40, true}, id, error), error);
       Succeeds(db.SaveTrainer({id, "Coach Otieno", "", "boxing", 45.5, true}, id, error), error);
     },
     "Trainer save", "Trainer 1 (Coach Otieno)",
     "phone: \"0722\" -> \"\"; specialty: \"Yoga & Mobility\" -> \"HIIT & Boxing\"; commission_pct: 40 -> 45.5"},
    {"Settings",
     [](TGymFitDB& db) {
       SaveSettings(db, [](TGymSettings& settings) {
         settings.tagline = "Lift heavy";
         settings.freeze_allowed = false;
         // The details say only that a logo was added; the image data itself is not written into
         // the trail.
         settings.logo_data_uri = "data:image/png;base64,iVBORw0KGgo=";
       });
     },
     "Settings save", "Club settings",
     "tagline: \"Smart Member Check-In, Expiry Alerts, Personal Training & Supplement POS\" -> \"Lift heavy\"; "
     "freeze_allowed: yes -> no; logo: added"},
    {"LogoRemoved",
     [](TGymFitDB& db) {
       // A logo has to be stored first, or the second save would have nothing to remove.
       SaveSettings(db, [](TGymSettings& settings) { settings.logo_data_uri = "data:image/png;base64,AAAA"; });
       SaveSettings(db, [](TGymSettings& settings) { settings.logo_data_uri = ""; });
     },
     "Settings save", "Club settings", "logo: removed"},
    {"Preset",
     [](TGymFitDB& db) {
       // ApplyPreset changes only the settings passed to it; the save that follows stores them and
       // writes the entry, under the preset's action instead of the usual one.
       SaveSettings(
           db, [](TGymSettings& settings) { TGymFitDB::ApplyPreset("premium_fitness_club_ke", settings); },
           NAuditAction::kPresetApply);
     },
     "Preset apply", "Club settings",
     "club_name: \"Zevaro Fit Athletics & Gym\" -> \"Zevaro Fit Executive Health Club\"; "
     "branch_name: \"Main Fitness Floor\" -> \"Westlands Executive Wing\"; "
     "preset_type: \"neighborhood_gym_ke\" -> \"premium_fitness_club_ke\"; "
     "receipt_footer: \"Stay Strong, Stay Consistent \xE2\x80\x94 Renew On Time via M-Pesa!\" -> "
     "\"Peak Performance & Wellness \xE2\x80\x94 Freeze & PT Concierge Included.\"; "
     "brand_color: \"#16a34a\" -> \"#15803d\"; "
     "tagline: \"Smart Member Check-In, Expiry Alerts, Personal Training & Supplement POS\" -> "
     "\"Executive Health Club, NFC Turnstile Access, Personal Training & Sauna Suite\"; "
     "expiry_alert_days: 5 -> 7"},
};

class AuditEntryTest : public AuditTrailTest, public testing::WithParamInterface<TEntryCase> {};

TEST_P(AuditEntryTest, EachKindOfChangeTellsWhatChanged) {
  const TEntryCase& c = GetParam();
  Db().SetActingStaff("shift.dee");
  c.change(Db());
  const TAuditEntry entry = Newest();
  EXPECT_EQ(entry.action, c.action);
  EXPECT_EQ(entry.subject, c.subject);
  EXPECT_EQ(entry.details, c.details);
  EXPECT_EQ(entry.actor, "shift.dee");
  EXPECT_EQ(entry.at, "2025-06-10 09:30:00");
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Changes, AuditEntryTest, testing::ValuesIn(kEntryCases),
                         [](const testing::TestParamInfo<TEntryCase>& info) { return info.param.name; });

TEST_F(AuditTrailTest, RefusalsAndSavesThatChangeNothingLeaveNoEntry) {
  int plan_id = 0, trainer_id = 0;
  std::string error;
  ASSERT_TRUE(Db().SaveTrainer({0, "Coach Otieno", "0722", "Yoga", 40, true}, trainer_id, error)) << error;
  // Turns freezing off so that the freeze below is refused. This save and the trainer's write
  // entries themselves, which is why the count is taken after them.
  SaveSettings(Db(), [](TGymSettings& settings) { settings.freeze_allowed = false; });
  const int before = CountRows("audit_trail");

  TMemberRecord member;
  TPaymentRecord payment;
  EXPECT_FALSE(Db().MemberAction({1, "", 0, "freeze", "", ""}, member, payment, error));
  EXPECT_FALSE(Db().MemberAction({99, "", 0, "renew", "", ""}, member, payment, error));
  EXPECT_FALSE(Db().RegisterMember({" ", "0700", 1, "", "", "", "", ""}, member, payment, error));
  EXPECT_FALSE(Db().SavePlan({0, "", "Membership", 30, 10, 0, true}, plan_id, error));
  EXPECT_TRUE(Db().SavePlan({1, "Monthly", "Membership", 30, 3000, 0, true}, plan_id, error)) << error;
  // No plan has id 999. The save still reports success, but it changes no row and so leaves no
  // entry.
  EXPECT_TRUE(Db().SavePlan({999, "Ghost", "Membership", 30, 10, 0, true}, plan_id, error)) << error;
  // "yoga" and the earlier "Yoga" are stored as the same specialty, so the comparison with the
  // stored row finds no difference.
  EXPECT_TRUE(Db().SaveTrainer({trainer_id, "Coach Otieno", "0722", "yoga", 40, true}, trainer_id, error)) << error;
  SaveSettings(Db(), [](TGymSettings&) {});

  EXPECT_EQ(CountRows("audit_trail"), before);
}

TEST_F(AuditTrailTest, TheTrailReadsNewestFirstByDayTextAndPage) {
  // Removes the entries SetUp caused, so the totals below count only the four written here.
  Exec("DELETE FROM audit_trail;");
  // The second and third entries lie one second apart across midnight, which tests both ends of
  // the day filters.
  const struct {
    TLocalDateTime at;
    const char* actor;
    const char* subject;
  } written[] = {
      {{2025, 6, 1, 8, 0, 0}, "desk.amy", "GF-1001 (Amina Njeri)"},
      {{2025, 6, 1, 23, 59, 59}, "shift.dee", "Plan 1 (Monthly)"},
      {{2025, 6, 2, 0, 0, 0}, "desk.amy", "Plan 2 (100% Whey_Gold)"},
      {{2025, 6, 3, 12, 0, 0}, "Front desk", "GF-1002 (Brian Otieno)"},
  };
  for (const auto& entry : written) {
    // RecordAudit is given neither time nor actor; it takes them from the clock and the acting
    // staff, so both are set before each call.
    TClubClock::Freeze(entry.at);
    Db().SetActingStaff(entry.actor);
    Db().RecordAudit("Plan save", entry.subject, "");
  }
  // The total counts all matches, not just those on the page, so it is checked apart from the
  // list. Seven characters are enough to tell the subjects apart: "Plan 2 (100%..." becomes "Plan
  // 2 ", with its space.
  const auto subjects = [this](const TAuditQuery& query, int expected_total) {
    TAuditPage page;
    Db().ReadAudit(query, page);
    EXPECT_EQ(page.total, expected_total);
    std::vector<std::string> found;
    for (const TAuditEntry& entry : page.entries) found.push_back(entry.subject.substr(0, 7));
    return found;
  };
  struct TCase {
    TAuditQuery query;
    int total;
    std::vector<std::string> subjects;
  };
  // Both dates are inclusive, and the text is sought without regard to case in actor, subject and
  // action. "1_0" would find "100%" if the underscore were a wildcard, so it must find nothing.
  // Offset 1 with a page size of 2 skips the newest entry and returns the next two; offset 4 is
  // past the end, yet the total stays 4.
  const TCase cases[] = {
      {{}, 4, {"GF-1002", "Plan 2 ", "Plan 1 ", "GF-1001"}},
      {{"2025-06-01", "2025-06-01", "", 0, 50}, 2, {"Plan 1 ", "GF-1001"}},
      {{"2025-06-02", "", "", 0, 50}, 2, {"GF-1002", "Plan 2 "}},
      {{"", "2025-06-01", "", 0, 50}, 2, {"Plan 1 ", "GF-1001"}},
      {{"", "", "DESK.AMY", 0, 50}, 2, {"Plan 2 ", "GF-1001"}},
      {{"", "", "brian", 0, 50}, 1, {"GF-1002"}},
      {{"", "", "plan save", 0, 50}, 4, {"GF-1002", "Plan 2 ", "Plan 1 ", "GF-1001"}},
      // "%" and "_" are characters here, not wildcards.
      {{"", "", "100%", 0, 50}, 1, {"Plan 2 "}},
      {{"", "", "y_g", 0, 50}, 1, {"Plan 2 "}},
      {{"", "", "1_0", 0, 50}, 0, {}},
      {{"", "", "", 1, 2}, 4, {"Plan 2 ", "Plan 1 "}},
      {{"", "", "", 4, 2}, 4, {}},
      {{"2025-06-04", "", "", 0, 50}, 0, {}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(subjects(c.query, c.total), c.subjects)
        << c.query.from_date << ".." << c.query.to_date << " q=" << c.query.text << " offset=" << c.query.offset;
  }
  // Held as a copy, since the vector Entries returns is gone after this statement.
  const TAuditEntry newest = Entries().front();
  EXPECT_EQ(newest.at, "2025-06-03 12:00:00");
  EXPECT_EQ(newest.actor, "Front desk");
  EXPECT_EQ(newest.action, "Plan save");
}

}  // namespace
