// A club store on a fresh database with the clock pinned, plus direct row writers for the report tests:
// rows go in exactly as written (statuses, timestamps, amounts), whatever the desk operations would do.
#pragma once

#include <cstdio>
#include <string>

#include "store/store_fixture.h"

// The writers take texts as they come and look nothing up: a check-in or payment carries its own
// copy of the member's name, and dates are plain strings that the test must write in the form the
// reports compare.
class ClubRecordsTest : public StoreTest {
 protected:
  // Tests fill these row types by position, so reordering the fields would silently shift texts
  // into other columns.
  struct TMemberRow {
    std::string member_no;
    std::string full_name;
    std::string phone;
    std::string plan_name;
    std::string expiry_date;
    std::string status;
  };
  struct TCheckinRow {
    std::string checkin_time;
    std::string member_no;
    std::string member_name;
    std::string method;
    std::string access_result;
    std::string notes;
  };
  // An empty text is bound as an empty string, not as NULL; tests use that for a guest without a
  // member number or an item without an end date.
  struct TPaymentRow {
    std::string receipt_no;
    std::string created_at;
    std::string member_no;
    std::string member_name;
    std::string item_name;
    std::string category;
    double amount = 0;
    std::string payment_method;
    std::string reference_no;
    std::string valid_until;
  };

  // The code column is derived from the member number, so GF-1001 gets QR-GF-1001; start and
  // creation dates are the same for each member.
  void AddMemberRow(const TMemberRow& row) {
    auto insert = Db().OpenQuery(
        "INSERT INTO members (member_no, full_name, phone, nfc_qr_code, plan_name, start_date, expiry_date, status, "
        "created_at) VALUES (:no, :name, :phone, :code, :plan, '2025-01-01', :expiry, :status, "
        "'2025-01-01 08:00:00');");
    insert.bind(":no", row.member_no);
    insert.bind(":name", row.full_name);
    insert.bind(":phone", row.phone);
    insert.bind(":code", "QR-" + row.member_no);
    insert.bind(":plan", row.plan_name);
    insert.bind(":expiry", row.expiry_date);
    insert.bind(":status", row.status);
    insert.exec();
  }

  void AddCheckinRow(const TCheckinRow& row) {
    auto insert = Db().OpenQuery(
        "INSERT INTO checkins (member_no, member_name, checkin_time, method, access_result, notes) "
        "VALUES (:no, :name, :time, :method, :result, :notes);");
    insert.bind(":no", row.member_no);
    insert.bind(":name", row.member_name);
    insert.bind(":time", row.checkin_time);
    insert.bind(":method", row.method);
    insert.bind(":result", row.access_result);
    insert.bind(":notes", row.notes);
    insert.exec();
  }

  // Returns the new row's id for AddSessionRow. It is read straight after the insert, because
  // another insert would replace it. The commission is in percent, so 40 means 40%.
  int AddTrainerRow(const std::string& name, const std::string& specialty, double commission_pct) {
    auto insert = Db().OpenQuery(
        "INSERT INTO trainers (full_name, phone, specialty, commission_pct) VALUES (:name, '0700', :spec, :pct);");
    insert.bind(":name", name);
    insert.bind(":spec", specialty);
    insert.bind(":pct", commission_pct);
    insert.exec();
    return Db().LastInsertId();
  }

  // trainer_cut is stored as given, not worked out from the trainer's commission. The names in the
  // row are fixed, so a report that shows the real trainer must get the name through trainer_id.
  void AddSessionRow(int trainer_id, const std::string& date, double fee, double trainer_cut,
                     const std::string& status) {
    auto insert = Db().OpenQuery(
        "INSERT INTO pt_sessions (trainer_id, trainer_name, member_name, session_date, fee, trainer_cut, status) "
        "VALUES (:tid, 'Trainer', 'Client', :date, :fee, :cut, :status);");
    insert.bind(":tid", trainer_id);
    insert.bind(":date", date);
    insert.bind(":fee", fee);
    insert.bind(":cut", trainer_cut);
    insert.bind(":status", status);
    insert.exec();
  }

  void AddPaymentRow(const TPaymentRow& row) {
    auto insert = Db().OpenQuery(
        "INSERT INTO payments (receipt_no, member_no, member_name, item_name, category, amount, payment_method, "
        "reference_no, valid_until, created_at) VALUES (:rn, :mn, :name, :item, :cat, :amount, :method, :ref, :vu, "
        ":at);");
    insert.bind(":rn", row.receipt_no);
    insert.bind(":mn", row.member_no);
    insert.bind(":name", row.member_name);
    insert.bind(":item", row.item_name);
    insert.bind(":cat", row.category);
    insert.bind(":amount", row.amount);
    insert.bind(":method", row.payment_method);
    insert.bind(":ref", row.reference_no);
    insert.bind(":vu", row.valid_until);
    insert.bind(":at", row.created_at);
    insert.exec();
  }

  // `count` payments of 10.01 each on 2025-06-0x, receipt numbers GF-PAY-001 upwards (newest last).
  void AddManyPayments(int count) {
    // One transaction holds the whole batch, so the rows are committed together instead of one by
    // one.
    Exec("BEGIN;");
    for (int i = 1; i <= count; ++i) {
      char receipt[32];
      std::snprintf(receipt, sizeof receipt, "GF-PAY-%03d", i);
      // The day cycles through 1 to 9 and so stays a single digit after the "0": payment 1 falls
      // on 06-02, payment 8 on 06-09, payment 9 on 06-01.
      AddPaymentRow({receipt, "2025-06-0" + std::to_string(1 + i % 9) + " 10:00:00", "", "Guest", "Protein Shake",
                     "Supplement", 10.01, "Cash", "CA-" + std::to_string(i), ""});
    }
    Exec("COMMIT;");
  }

  void AddManyCheckins(int count) {
    Exec("BEGIN;");
    for (int i = 1; i <= count; ++i) {
      // Minutes run from 10 to 59, which keeps them two digits long, and repeat after 50 visits.
      // Every third visit is "Expired", so 260 visits hold 86 of them.
      AddCheckinRow({"2025-06-05 07:" + std::to_string(10 + i % 50) + ":00", "GF-1001", "Amina Wanjiru", "QR Scan",
                     i % 3 == 0 ? "Expired" : "Granted", "visit " + std::to_string(i)});
    }
    Exec("COMMIT;");
  }
};
