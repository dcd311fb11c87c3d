// Three payments as the desk records them (a member's membership, a walk-in day pass, a PT session),
// each with the club settings its receipt is printed under. Their documents are kept as fixture files.
#pragma once

#include <string>
#include <vector>

#include "store/gym_fit_db.h"
#include "store/records.h"

struct TReceiptCase {
  std::string name;  // fixture files: name + ".html" and name + ".txt"
  TPaymentRecord payment;
  TGymSettings settings;
};

inline std::vector<TReceiptCase> ReceiptCases() {
  std::vector<TReceiptCase> cases(3);

  TReceiptCase& member = cases[0];
  member.name = "member_payment";
  TGymFitDB::ApplyPreset("neighborhood_gym_ke", member.settings);
  member.settings.phone = "0712 345 678";
  member.settings.tax_pin = "P051234567X";
  member.settings.paybill_no = "247247";
  member.settings.till_no = "5544";
  member.settings.logo_data_uri = "data:image/png;base64,iVBORw0KGgo=";
  member.payment = {7,          "GF-PAY-007",  1,          "GF-1001",    "Amina Wanjiru", "Monthly Gold Membership",
                    "Membership", 3500,        "M-Pesa",   "QJK7Y2M3NP", "2025-07-10",    "QR-GF-1001",
                    "2025-06-10 09:30:12"};

  TReceiptCase& day_pass = cases[1];
  day_pass.name = "day_pass";
  TGymFitDB::ApplyPreset("global_studio_usd", day_pass.settings);
  day_pass.settings.till_no = "5544";
  day_pass.payment = {12,        "GF-PAY-012", 0,        "WALK-IN",    "Walk-In Day Pass Guest", "Daily Walk-In Pass",
                      "Day Pass", 15,          "Cash",   "CA-012",     "2025-06-10",            "",
                      "2025-06-10 18:05:44"};

  TReceiptCase& pt = cases[2];
  pt.name = "pt_payment";
  TGymFitDB::ApplyPreset("premium_fitness_club_ke", pt.settings);
  pt.settings.phone = "+254 700 000 111";
  pt.settings.tax_pin = "P000111222Z";
  pt.payment = {1234,
                "GF-PAY-1234",
                0,
                "",
                "Brian O'Neil & Sons",
                "PT Session \xE2\x80\x94 Grace Achieng-Otieno, Strength & Conditioning block of ten",
                "PT Session",
                12500.5,
                "Card",
                "",
                "",
                "",
                "2025-06-09 07:15:00"};
  return cases;
}
