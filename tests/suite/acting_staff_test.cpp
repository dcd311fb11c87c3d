// The member of staff a club request is made by, from the gate's session to the club's records: the actor
// of the audit entry and the staff of the payment.
#include <string>

#include "store/gym_fit_db.h"
#include "suite_server_fixture.h"

namespace {

class ActingStaffTest : public SuiteServerTest {
 protected:
  void SetUp() override {
    SuiteServerTest::SetUp();
    Post("/api/plan", {{"name", "Monthly"}, {"category", "Membership"}, {"price", 3000}});
  }

  // Registers a member with the token (none: no token at all) and returns the new payment's id.
  int Register(const std::string& token) {
    TJson body = {{"full_name", "Member " + std::to_string(++registered_)}, {"plan_id", 1}};
    if (!token.empty()) body["_zvrToken"] = token;
    return Post("/api/member", body).value("payment_id", 0);
  }
  std::string NewestActor() {
    TAuditPage page;
    Db().ReadAudit({}, page);
    return page.entries.empty() ? "(none)" : page.entries.front().actor;
  }
  std::string StaffOfPayment(int payment_id) {
    auto row = Db().OpenQuery("SELECT staff FROM payment_staff WHERE payment_id = :id;");
    row.bind(":id", payment_id);
    return row.executeStep() ? row.getColumn("staff").getString() : "(none)";
  }
  void ExpectRecordedBy(const std::string& token, const std::string& expected) {
    const int payment_id = Register(token);
    EXPECT_EQ(NewestActor(), expected) << token;
    EXPECT_EQ(StaffOfPayment(payment_id), expected) << token;
  }

  int registered_ = 0;
};

TEST_F(ActingStaffTest, WhileStaffAccessIsOffTheFrontDeskDoesEverything) {
  ExpectRecordedBy("", "Front desk");
  // A token of nobody's session changes nothing while nobody has to sign in.
  ExpectRecordedBy("ZVRSESS-000000000000000000000000", "Front desk");
}

TEST_F(ActingStaffTest, WhileStaffAccessIsOnTheSignedInUserDoesIt) {
  const std::string owner = TurnOnWithStaff();
  struct TCase {
    const char* username;
    const char* pin;
    const char* expected;
  };
  const TCase cases[] = {
      {"admin", kAdminPin, "Admin / Owner"},
      {"desk.amy", "2222", "desk.amy"},
      {"shift.dee", "5555", "shift.dee"},
  };
  for (const TCase& c : cases) ExpectRecordedBy(SignIn(c.username, c.pin), c.expected);
  ExpectRecordedBy(owner, "Admin / Owner");
}

TEST_F(ActingStaffTest, TheNameLastsOneRequestOnly) {
  const std::string owner = TurnOnWithStaff();
  ExpectRecordedBy(SignIn("desk.amy", "2222"), "desk.amy");
  Post("/api/zevaro/rbac/save", {{"token", owner}, {"enabled", false}});
  ExpectRecordedBy("", "Front desk");
}

}  // namespace
