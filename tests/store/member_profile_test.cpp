// The member profile's reads go through the indexes made for them: a member's history and the owners of a
// phone number are found without reading the whole of a large club's tables.
#include <gtest/gtest.h>

#include <string>

#include "store/member_profile_sql.h"
#include "store_fixture.h"

namespace {

class MemberProfileStoreTest : public StoreTest {
 protected:
  std::string PlanOf(const char* sql) {
    auto explain = Db().OpenQuery(std::string("EXPLAIN QUERY PLAN ") + sql);
    std::string plan;
    while (explain.executeStep()) plan += explain.getColumn("detail").getString() + "\n";
    return plan;
  }
};

TEST_F(MemberProfileStoreTest, EveryProfileQueryReadsItsIndexInsteadOfTheTable) {
  struct TCase {
    const char* sql;
    std::vector<const char*> indexes;
    bool sorts;  // a handful of matches may be put in order after they are found
  };
  const TCase cases[] = {
      {kMemberCheckinCount, {"idx_checkins_by_member"}, false},
      {kMemberCheckins, {"idx_checkins_by_member"}, false},
      {kMemberPaymentCount, {"idx_payments_by_member"}, false},
      {kMemberPayments, {"idx_payments_by_member"}, false},
      {kMemberSessionCount, {"idx_sessions_member_name"}, false},
      {kMemberSessions, {"idx_sessions_member_name"}, false},
      {kPhoneOwnersQuery, {"idx_members_phone ", "idx_members_phone_digits"}, true},
      {kExactPhoneOwnersQuery, {"idx_members_phone "}, false},
  };
  for (const TCase& c : cases) {
    const std::string plan = PlanOf(c.sql) + " ";
    EXPECT_EQ(plan.find("SCAN"), std::string::npos) << c.sql << "\n" << plan;
    if (!c.sorts) {
      EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << c.sql << "\n" << plan;
    }
    for (const char* index : c.indexes) EXPECT_NE(plan.find(index), std::string::npos) << c.sql << "\n" << plan;
  }
}

TEST_F(MemberProfileStoreTest, AnUnknownMemberHasNoHistoryAndNoPhotoToSet) {
  TMemberHistory history;
  EXPECT_FALSE(Db().ReadMemberHistory(5, 100, history));
  bool has_photo = true;
  std::string error;
  EXPECT_FALSE(Db().SetMemberPhoto(5, std::string("\xFF\xD8\xFF\xE0", 4), has_photo, error));
  EXPECT_EQ(error, "Member not found.");
  TMemberRecord member;
  EXPECT_FALSE(Db().UpdateMember({5, std::string("Ghost"), {}, {}, {}, {}}, member, error));
  EXPECT_EQ(error, "Member not found.");
  EXPECT_EQ(CountRows("audit_trail"), 0);
}

}  // namespace
