// Store operations at the size of a busy club: seeds 50,000 members, 500,000 check-ins and 500,000
// payments, then times the desk's hot writes (check-in by exact code, registration, supplement sale)
// and the heavier reads (the member list's searches and the desk panel among them). Then 100,000 more
// check-ins, one commit each: the write-ahead log's size at their end and once the desk is quiet, and the
// same reads on that database and on a fresh copy of it.
// Prints figures; it never fails on a time.
//
// Usage: store_bench [folder]   (default: a fresh folder under /tmp)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

#include "store/gym_fit_db.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMembers = 50000;
constexpr int kCheckins = 500000;
constexpr int kPayments = 500000;
constexpr int kLaterCheckins = 100000;
// The store cuts the log back a few seconds after the last write; this is how long the bench waits for it.
constexpr std::chrono::seconds kQuietWait{60};

double MillisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Seed(TGymFitDB& db) {
  db.OpenQuery("BEGIN;").exec();
  std::string error;
  int plan_id = 0;
  db.SavePlan({0, "Monthly", "Membership", 30, 3000, 0, true}, plan_id, error);
  db.SavePlan({0, "Whey Protein 2kg", "Supplement", 0, 4500, 1000000, true}, plan_id, error);
  {
    auto insert = db.OpenQuery(
        "INSERT INTO members (member_no, full_name, phone, nfc_qr_code, plan_id, plan_name, start_date, expiry_date, "
        "status, total_checkins, created_at) VALUES (:no, :name, :phone, :code, 1, 'Monthly', '2025-01-01', :exp, "
        "'Active', 0, '2025-01-01 08:00:00');");
    for (int i = 0; i < kMembers; ++i) {
      const std::string no = "GF-" + std::to_string(1001 + i);
      insert.bind(":no", no);
      insert.bind(":name", "Member " + std::to_string(i));
      insert.bind(":phone", "07" + std::to_string(10000000 + i));
      insert.bind(":code", "QR-" + no);
      insert.bind(":exp", i % 10 == 0 ? "2025-01-31" : "2099-12-31");
      insert.exec();
      insert.reset();
    }
  }
  {
    auto insert = db.OpenQuery(
        "INSERT INTO checkins (member_id, member_no, member_name, checkin_time, method, access_result, notes) "
        "VALUES (:id, :no, 'Member', :t, 'QR/NFC', 'Granted', 'Valid membership verified');");
    for (int i = 0; i < kCheckins; ++i) {
      const int member = 1 + i % kMembers;
      char when[32];
      std::snprintf(when, sizeof when, "2025-%02d-%02d 0%d:00:00", 1 + i % 12, 1 + i % 28, i % 10);
      insert.bind(":id", member);
      insert.bind(":no", "GF-" + std::to_string(1000 + member));
      insert.bind(":t", when);
      insert.exec();
      insert.reset();
    }
  }
  {
    auto insert = db.OpenQuery(
        "INSERT INTO payments (receipt_no, member_id, member_no, member_name, item_name, category, amount, "
        "payment_method, reference_no, valid_until, created_at) VALUES (:rn, :id, '', 'Member', 'Monthly', "
        "'Membership', 3000, 'Cash', '', '', :t);");
    for (int i = 0; i < kPayments; ++i) {
      char receipt[32];
      char when[32];
      std::snprintf(receipt, sizeof receipt, "GF-PAY-%.3d", i + 1);
      std::snprintf(when, sizeof when, "2025-%02d-%02d 10:00:00", 1 + i % 12, 1 + i % 28);
      insert.bind(":rn", receipt);
      insert.bind(":id", 1 + i % kMembers);
      insert.bind(":t", when);
      insert.exec();
      insert.reset();
    }
  }
  db.OpenQuery("COMMIT;").exec();
}

void Report(const char* name, std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const auto at = [&](double q) { return samples[static_cast<size_t>(q * (samples.size() - 1))]; };
  std::printf("%-34s n=%-5zu median %.3f ms   p99 %.3f ms   max %.3f ms\n", name, samples.size(), at(0.5), at(0.99),
              samples.back());
}

std::vector<double> Time(int rounds, const std::function<void(int)>& operation) {
  std::vector<double> samples;
  samples.reserve(rounds);
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    operation(i);
    samples.push_back(MillisSince(start));
  }
  return samples;
}

std::uintmax_t FileSize(const std::string& path) {
  std::error_code missing;
  const std::uintmax_t size = std::filesystem::file_size(path, missing);
  return missing ? 0 : size;
}

void PrintFiles(const char* when, const std::string& path) {
  std::printf("%-34s database %.1f MiB, write-ahead log %.1f MiB\n", when, FileSize(path) / 1048576.0,
              FileSize(path + "-wal") / 1048576.0);
}

// The reads whose speed a long-running database must keep: member lookups by code and the dashboard.
void TimeReads(TGymFitDB& db, const char* which) {
  Report((std::string("member lookup by code, ") + which).c_str(), Time(2000, [&](int i) {
           TMemberRecord member;
           db.FindMember("QR-GF-" + std::to_string(1001 + (i * 7919) % kMembers), member);
         }));
  Report((std::string("dashboard figures, ") + which).c_str(), Time(20, [&](int) {
           TClubKpis kpis;
           db.GetKpis(kpis);
         }));
}

// The member list's searches, each with the status refresh it starts with: the whole club paged by each
// order, a fragment found in every member, one found in some, one found in nobody, and the check-in
// chooser's lookup.
void TimeMemberList(TGymFitDB& db) {
  const auto search = [&db](const char* text, TMemberSort sort, std::vector<std::string> statuses, int offset) {
    return [&db, text, sort, statuses, offset](int) {
      TMemberSearchResult result;
      db.SearchMembers({text, statuses, sort, offset, 50}, result);
    };
  };
  Report("member list, newest first", Time(50, search("", TMemberSort::Newest, {}, 0)));
  Report("member list, by name", Time(50, search("", TMemberSort::Name, {}, 0)));
  Report("member list, by expiry, page 800", Time(50, search("", TMemberSort::Expiry, {}, 40000)));
  Report("member list, expired only", Time(50, search("", TMemberSort::Newest, {"Expired"}, 0)));
  Report("member search, 'member' (all) by name", Time(50, search("member", TMemberSort::Name, {}, 0)));
  Report("member search, 'member 12' by name", Time(50, search("member 12", TMemberSort::Name, {}, 0)));
  Report("member search, phone '0710004'", Time(50, search("0710004", TMemberSort::Newest, {}, 0)));
  Report("member search, no match", Time(50, search("no such member", TMemberSort::Newest, {}, 0)));
  Report("member search, no match, active", Time(50, search("no such member", TMemberSort::Name, {"Active"}, 0)));
  Report("check-in candidates, 'member 12'", Time(200, [&](int) {
           TCheckinCandidates candidates;
           db.FindCheckinCandidates("member 12", 10, candidates);
         }));
}

// 100,000 check-ins, each its own commit as at the desk, then the same reads on the result and on a fresh
// copy of it: a database that has taken a long day's writes should read like a new one.
void LongDay(TGymFitDB& db, const std::filesystem::path& folder) {
  const std::string& path = db.DbPath();
  auto start = Clock::now();
  for (int i = 0; i < kLaterCheckins; ++i) {
    TCheckinOutcome outcome;
    db.CheckInMember({0, "QR-GF-" + std::to_string(1001 + (i * 7919LL) % kMembers), "", false, "", "", "", ""},
                     outcome);
  }
  const double ms = MillisSince(start);
  std::printf("%d check-ins, one commit each, in %.0f ms (%.0f a second)\n", kLaterCheckins, ms,
              kLaterCheckins * 1000.0 / ms);
  PrintFiles("at the end of the check-ins", path);
  start = Clock::now();
  while (FileSize(path + "-wal") > 0 && Clock::now() - start < kQuietWait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::printf("%-34s after %.1f s\n", "log cut back", MillisSince(start) / 1000);
  PrintFiles("once the desk is quiet", path);

  TimeReads(db, "after the check-ins");
  const std::string fresh_path = (folder / "fresh" / "gym_fit.sqlite3").string();
  std::filesystem::create_directories(folder / "fresh");
  auto copy = db.OpenQuery("VACUUM INTO :to;");
  copy.bind(":to", fresh_path);
  copy.exec();
  TGymFitDB fresh(fresh_path);
  TimeReads(fresh, "fresh copy");
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure shows as it comes, also when written to a file
  const std::filesystem::path folder =
      argc > 1 ? std::filesystem::path(argv[1])
               : std::filesystem::temp_directory_path() / ("zevaro-store-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  const std::string path = (folder / "gym_fit.sqlite3").string();

  auto start = Clock::now();
  {
    TGymFitDB db(path);
    Seed(db);
  }
  std::printf("seeded %d members, %d check-ins, %d payments in %.0f ms\n", kMembers, kCheckins, kPayments,
              MillisSince(start));

  start = Clock::now();
  TGymFitDB db(path);
  std::printf("%-34s %.1f ms\n", "open (schema, status refresh)", MillisSince(start));

  Report("check-in by exact code", Time(2000, [&](int i) {
           TCheckinOutcome outcome;
           db.CheckInMember({0, "qr-gf-" + std::to_string(1001 + (i * 7919) % kMembers), "", false, "", "", "", ""},
                            outcome);
         }));
  Report("check-in by phone", Time(500, [&](int i) {
           TCheckinOutcome outcome;
           db.CheckInMember({0, "07" + std::to_string(10000000 + (i * 104729) % kMembers), "", false, "", "", "", ""},
                            outcome);
         }));
  Report("walk-in day pass", Time(500, [&](int) {
           TCheckinOutcome outcome;
           db.CheckInMember({0, "", "walk-in", true, "Guest", "cash", "", ""}, outcome);
         }));
  Report("registration", Time(1000, [&](int i) {
           TMemberRecord member;
           TPaymentRecord payment;
           std::string error;
           db.RegisterMember({"New member " + std::to_string(i), "0799" + std::to_string(i), 1, "", "", "", "mpesa", ""},
                             member, payment, error);
         }));
  Report("renewal", Time(1000, [&](int i) {
           TMemberRecord member;
           TPaymentRecord payment;
           std::string error;
           db.MemberAction({1 + (i * 31) % kMembers, "", 0, "renew", "cash", ""}, member, payment, error);
         }));
  Report("supplement sale", Time(1000, [&](int) {
           TPaymentRecord payment;
           int remaining = 0;
           std::string error;
           db.RecordSupplementSale({2, 1, "", "cash", ""}, payment, remaining, error);
         }));
  Report("receipt lookup by number", Time(1000, [&](int i) {
           TPaymentRecord payment;
           char receipt[32];
           std::snprintf(receipt, sizeof receipt, "gf-pay-%.3d", 1 + (i * 7919) % kPayments);
           db.FindPayment(receipt, payment);
         }));
  Report("member status refresh (all rows)", Time(20, [&](int) { db.RefreshMemberStatuses(); }));
  Report("dashboard figures", Time(20, [&](int) {
           TClubKpis kpis;
           db.GetKpis(kpis);
         }));
  TimeMemberList(db);
  Report("desk panel (12 latest, one member)", Time(1000, [&](int i) {
           TDeskSnapshot desk;
           db.ReadDeskSnapshot(12, 1 + (i * 7919) % kMembers, 5, desk);
         }));
  std::printf("\n");
  LongDay(db, folder);
  std::filesystem::remove_all(folder);
  return 0;
}
