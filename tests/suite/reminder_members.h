// Members of a small club for the reminder tests: each registered through the desk's own path, then given the
// expiry date and status a test needs (the desk would only reach them by waiting).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "store/gym_fit_db.h"

class TReminderClub {
 public:
  explicit TReminderClub(TGymFitDB& db) : db_(db) {
    std::string error;
    EXPECT_TRUE(db_.SavePlan({0, "Monthly", "Membership", 30, 2500, 0, true}, plan_id_, error)) << error;
  }

  // expiry_offset: days from the club clock's today.
  TMemberRecord Member(const std::string& name, const std::string& phone, int expiry_offset,
                       const std::string& status = "Active") {
    TRegistrationRequest request;
    request.full_name = name;
    request.phone = phone;
    request.plan_id = plan_id_;
    request.payment_method = "Cash";
    TMemberRecord member;
    TPaymentRecord payment;
    std::string error;
    EXPECT_TRUE(db_.RegisterMember(request, member, payment, error)) << error;
    auto update = db_.OpenQuery("UPDATE members SET expiry_date = :ed, status = :st WHERE id = :id;");
    update.bind(":ed", TGymFitDB::DateStrOffset(expiry_offset));
    update.bind(":st", status);
    update.bind(":id", member.id);
    update.exec();
    return member;
  }

  // A renewal at the desk, paid in cash.
  void Renew(const TMemberRecord& member) {
    TMemberActionRequest request;
    request.member_id = member.id;
    request.plan_id = plan_id_;
    request.action = "renew";
    request.payment_method = "Cash";
    TMemberRecord renewed;
    TPaymentRecord payment;
    std::string error;
    EXPECT_TRUE(db_.MemberAction(request, renewed, payment, error)) << error;
  }

 private:
  TGymFitDB& db_;
  int plan_id_ = 0;
};
