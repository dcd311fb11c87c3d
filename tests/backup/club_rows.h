// The club rows the backup tests put in before a backup and look for after a restore.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "store/gym_fit_db.h"

inline int AddMonthlyPlan(TGymFitDB& db) {
  int id = 0;
  std::string error;
  EXPECT_TRUE(db.SavePlan({0, "Monthly", "Membership", 30, 2500, 0, true}, id, error)) << error;
  return id;
}

inline TMemberRecord RegisterClubMember(TGymFitDB& db, const std::string& name, int plan_id) {
  TRegistrationRequest request;
  request.full_name = name;
  request.phone = "0700111222";
  request.plan_id = plan_id;
  request.payment_method = "Cash";
  TMemberRecord member;
  TPaymentRecord payment;
  std::string error;
  EXPECT_TRUE(db.RegisterMember(request, member, payment, error)) << error;
  return member;
}
