// A club store on a fresh database in a temporary folder, with the clock pinned to a known day.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "store/clock.h"
#include "store/gym_fit_db.h"
#include "support/temp_dir.h"

class StoreTest : public ::testing::Test {
 protected:
  // 2025-06-10 09:30:00 local time unless a test moves it.
  static constexpr TLocalDateTime kToday{2025, 6, 10, 9, 30, 0};

  void SetUp() override {
    TClubClock::Freeze(kToday);
    db_ = std::make_unique<TGymFitDB>((dir_.Path() / "data" / "gym_fit.sqlite3").string());
  }
  void TearDown() override {
    db_.reset();
    TClubClock::Release();
  }

  TGymFitDB& Db() { return *db_; }

  int AddPlan(const std::string& name, const std::string& category, int days, double price, int stock = 0,
              bool active = true) {
    int id = 0;
    std::string error;
    EXPECT_TRUE(Db().SavePlan({0, name, category, days, price, stock, active}, id, error)) << error;
    return id;
  }

  TMemberRecord Register(const std::string& name, int plan_id, const std::string& start_date = "",
                         const std::string& phone = "0700111222") {
    TMemberRecord member;
    TPaymentRecord payment;
    std::string error;
    TRegistrationRequest request;
    request.full_name = name;
    request.phone = phone;
    request.plan_id = plan_id;
    request.start_date = start_date;
    request.payment_method = "Cash";
    EXPECT_TRUE(Db().RegisterMember(request, member, payment, error)) << error;
    return member;
  }

  // Writes a raw value straight into the database, for states the operations never produce.
  void Exec(const std::string& sql) { Db().OpenQuery(sql).exec(); }

  int CountRows(const std::string& table) {
    auto query = Db().OpenQuery("SELECT COUNT(*) AS cnt FROM " + table + ";");
    query.executeStep();
    return query.getColumn("cnt").getInt();
  }

  TTempDir dir_;
  std::unique_ptr<TGymFitDB> db_;
};
