// The club vocabulary: rounding, money display, the date rules, the keyword normalisers and presets.
#include <gtest/gtest.h>

#include <string>

#include "store/clock.h"
#include "store/gym_fit_db.h"

namespace {

using std::chrono::sys_days;

// Pins down static helpers of TGymFitDB, called here without opening a database. The date tests
// use a fixture that freezes the club clock at 2025-06-10 14:05:09 and releases it afterwards;
// Freeze is static, so a time left frozen could carry over into other tests. The money, keyword
// and preset tests do without the clock. Where a test runs through a table, a failure prints the
// input so that the row can be found.
class VocabularyTest : public ::testing::Test {
 protected:
  void SetUp() override { TClubClock::Freeze({2025, 6, 10, 14, 5, 9}); }
  void TearDown() override { TClubClock::Release(); }
};

TEST(RoundMoney, RoundsToCentsWithTiesToEven) {
  struct Case {
    double in, out;
  };
  // Ties are judged on the stored binary value. 2.675 and 1.005 are stored slightly below the tie
  // and go down, 0.135 slightly above and goes up, while 0.125 is exact and goes to the even cent,
  // 0.12.
  for (const Case& c : {Case{2.675, 2.67}, Case{0.125, 0.12}, Case{0.135, 0.14}, Case{1.005, 1.0},
                        Case{-2.5, -2.5}, Case{110.99889, 111.0}, Case{1234.5678, 1234.57}, Case{0, 0}}) {
    EXPECT_DOUBLE_EQ(TGymFitDB::RoundMoney(c.in), c.out) << c.in;
  }
}

TEST(FormatMoney, GroupsThousandsWhateverTheLocale) {
  struct Case {
    double amount;
    const char* currency;
    const char* shown;
  };
  // The sign and the grouping follow the rounded amount: 999.999 becomes 1,000.00 and gains a
  // comma, and -0.001 becomes zero and loses its minus. The minus goes before the currency, which
  // is trimmed, keeps its case and turns into KES when empty.
  for (const Case& c : {Case{1234567.891, "", "KES 1,234,567.89"}, Case{-5, "usd", "-usd 5.00"},
                        Case{-0.001, "KES", "KES 0.00"}, Case{1250, " KES ", "KES 1,250.00"},
                        Case{999.999, "USD", "USD 1,000.00"}, Case{0, "KES", "KES 0.00"},
                        Case{100, "KES", "KES 100.00"}, Case{-1234.5, "KES", "-KES 1,234.50"}}) {
    EXPECT_EQ(TGymFitDB::FormatMoney(c.amount, c.currency), c.shown) << c.amount;
  }
}

TEST_F(VocabularyTest, DatesAndTimesComeFromTheClubClock) {
  EXPECT_EQ(TGymFitDB::TodayStr(), "2025-06-10");
  EXPECT_EQ(TGymFitDB::NowStr(), "2025-06-10 14:05:09");
  EXPECT_EQ(TGymFitDB::DateStrOffset(-30), "2025-05-11");
  EXPECT_EQ(TGymFitDB::DateStrOffset(25), "2025-07-05");
  // 2025-06-10 is day 161 of its year, so 162 days back passes New Year's Day and lands on 30
  // December.
  EXPECT_EQ(TGymFitDB::DateStrOffset(-162), "2024-12-30");  // across a year
}

TEST_F(VocabularyTest, ParseIsoDateAcceptsDatesAndTimestampsOnly) {
  struct Case {
    const char* text;
    bool ok;
    const char* date;  // the date read, or today when refused
  };
  // Month and day need two digits, the day must exist in that month, and years run from 1970 to
  // 2200 with both end days accepted. Slashes, outer blanks and a time after the date are allowed.
  for (const Case& c : {Case{"2025-03-09 14:05:00", true, "2025-03-09"}, Case{"2025/03/09", true, "2025-03-09"},
                        Case{"  2024-02-29  ", true, "2024-02-29"}, Case{"2025-3-9", false, "2025-06-10"},
                        Case{"1969-12-31", false, "2025-06-10"}, Case{"2201-01-01", false, "2025-06-10"},
                        Case{"2025-02-29", false, "2025-06-10"}, Case{"2025-02-30", false, "2025-06-10"},
                        Case{"2025-13-01", false, "2025-06-10"}, Case{"abcd-ef-gh", false, "2025-06-10"},
                        Case{"", false, "2025-06-10"}, Case{"1970-01-01", true, "1970-01-01"},
                        Case{"2200-12-31", true, "2200-12-31"}}) {
    sys_days date{};
    EXPECT_EQ(TGymFitDB::ParseIsoDate(c.text, date), c.ok) << c.text;
    // A refusal still writes today into date, so a caller that ignores the result goes on with the
    // current day rather than with its old value.
    EXPECT_EQ(TGymFitDB::DateStr(date), c.date) << c.text;
  }
}

TEST_F(VocabularyTest, DaysUntilCountsWholeDaysFromToday) {
  // Empty and unreadable dates give 0, the same answer as today, so a caller that must tell them
  // apart has to parse the text first.
  EXPECT_EQ(TGymFitDB::DaysUntil(""), 0);
  EXPECT_EQ(TGymFitDB::DaysUntil("2025-06-09"), -1);
  EXPECT_EQ(TGymFitDB::DaysUntil("2025-06-10"), 0);
  EXPECT_EQ(TGymFitDB::DaysUntil("2025-06-10 23:59:59"), 0);
  EXPECT_EQ(TGymFitDB::DaysUntil("2026-06-10"), 365);
  EXPECT_EQ(TGymFitDB::DaysUntil("not a date"), 0);
}

TEST(Normalisers, FoldFreeTextOntoTheCanonicalWords) {
  struct Case {
    // A plain function pointer fits because the normalisers are static and share one signature, so
    // one table serves all four.
    std::string (*normalise)(const std::string&);
    const char* text;
    const char* result;
  };
  // Keywords are found inside longer words, so their precedence matters: "Optimum Whey" holds "pt"
  // and becomes a PT Package although it names whey, and "Holiday special" holds "day". Empty text
  // gets a default (Membership, Cash or Scheduled), and so does the unknown status "Done". The
  // canonical words listed map to themselves, so normalising them again changes nothing.
  const Case cases[] = {
      {TGymFitDB::NormalizeCategory, "Optimum Whey", "PT Package"},
      {TGymFitDB::NormalizeCategory, "Holiday special", "Day Pass"},
      {TGymFitDB::NormalizeCategory, "Protein Bar", "Supplement"},
      {TGymFitDB::NormalizeCategory, "Gold Plan", "Membership"},
      {TGymFitDB::NormalizeCategory, "", "Membership"},
      {TGymFitDB::NormalizeCategory, "Membership", "Membership"},
      {TGymFitDB::NormalizeCategory, "Day Pass", "Day Pass"},
      {TGymFitDB::NormalizeCategory, "PT Package", "PT Package"},
      {TGymFitDB::NormalizeCategory, "Supplement", "Supplement"},
      {TGymFitDB::NormalizeCategory, "RETAIL drinks", "Supplement"},
      {TGymFitDB::NormalizePaymentMethod, "  MPESA ", "M-Pesa"},
      {TGymFitDB::NormalizePaymentMethod, "Visa Card", "Card"},
      {TGymFitDB::NormalizePaymentMethod, "EFT transfer", "Bank"},
      {TGymFitDB::NormalizePaymentMethod, "", "Cash"},
      {TGymFitDB::NormalizePaymentMethod, "M-Pesa", "M-Pesa"},
      {TGymFitDB::NormalizePaymentMethod, "Card", "Card"},
      {TGymFitDB::NormalizePaymentMethod, "Bank", "Bank"},
      {TGymFitDB::NormalizePaymentMethod, "Cash", "Cash"},
      {TGymFitDB::NormalizePaymentMethod, "Till 5544", "M-Pesa"},
      {TGymFitDB::NormalizeSpecialty, "Kickboxing", "HIIT & Boxing"},
      {TGymFitDB::NormalizeSpecialty, "Pilates", "Yoga & Mobility"},
      {TGymFitDB::NormalizeSpecialty, "fat burn", "Weight Loss"},
      {TGymFitDB::NormalizeSpecialty, "powerlifting", "Strength & Conditioning"},
      {TGymFitDB::NormalizeSpecialty, "Strength & Conditioning", "Strength & Conditioning"},
      {TGymFitDB::NormalizeSpecialty, "HIIT & Boxing", "HIIT & Boxing"},
      {TGymFitDB::NormalizeSpecialty, "Yoga & Mobility", "Yoga & Mobility"},
      {TGymFitDB::NormalizeSpecialty, "Weight Loss", "Weight Loss"},
      {TGymFitDB::NormalizeSessionStatus, "Done", "Scheduled"},
      {TGymFitDB::NormalizeSessionStatus, "CANCELLED", "Cancelled"},
      {TGymFitDB::NormalizeSessionStatus, "completed", "Completed"},
      {TGymFitDB::NormalizeSessionStatus, "", "Scheduled"},
      {TGymFitDB::NormalizeSessionStatus, "Scheduled", "Scheduled"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.normalise(c.text), c.result) << "'" << c.text << "'";
}

TEST(ApplyPreset, OverwritesTheNinePresetFieldsOnly) {
  TGymSettings settings;
  // These six fields lie outside the preset. They get values of their own so that a preset
  // clearing or replacing one would show at the end.
  settings.paybill_no = "247247";
  settings.till_no = "5544";
  settings.tax_pin = "P051";
  settings.phone = "0700";
  settings.address_line = "Moi Ave";
  settings.logo_data_uri = "data:image/png;base64,AA==";
  // The name is matched after trimming and lower-casing, and the folded form is what preset_type
  // stores.
  TGymFitDB::ApplyPreset(" Premium_Fitness_Club_KE ", settings);
  EXPECT_EQ(settings.preset_type, "premium_fitness_club_ke");
  EXPECT_EQ(settings.club_name, "Zevaro Fit Executive Health Club");
  EXPECT_EQ(settings.branch_name, "Westlands Executive Wing");
  EXPECT_EQ(settings.currency, "KES");
  EXPECT_EQ(settings.expiry_alert_days, 7);
  EXPECT_TRUE(settings.freeze_allowed);
  EXPECT_EQ(settings.brand_color, "#15803d");
  EXPECT_EQ(settings.tagline, "Executive Health Club, NFC Turnstile Access, Personal Training & Sauna Suite");
  EXPECT_EQ(settings.receipt_footer, "Peak Performance & Wellness \xE2\x80\x94 Freeze & PT Concierge Included.");
  EXPECT_EQ(settings.paybill_no, "247247");
  EXPECT_EQ(settings.till_no, "5544");
  EXPECT_EQ(settings.tax_pin, "P051");
  EXPECT_EQ(settings.phone, "0700");
  EXPECT_EQ(settings.address_line, "Moi Ave");
  EXPECT_EQ(settings.logo_data_uri, "data:image/png;base64,AA==");
}

TEST(ApplyPreset, ChoosesByExactNameAndFallsBackToTheNeighbourhoodGym) {
  struct Case {
    const char* requested;
    const char* chosen;
    const char* currency;
    int alert_days;
    const char* colour;
  };
  // "premium" is only the start of a preset name and a partial match does not count, so it falls
  // back as the empty name does; preset_type then holds the fallback's name, not the requested
  // one.
  for (const Case& c : {Case{"global_studio_usd", "global_studio_usd", "USD", 7, "#059669"},
                        Case{"premium", "neighborhood_gym_ke", "KES", 5, "#16a34a"},
                        Case{"", "neighborhood_gym_ke", "KES", 5, "#16a34a"},
                        Case{"GLOBAL_STUDIO_USD", "global_studio_usd", "USD", 7, "#059669"}}) {
    TGymSettings settings;
    // Set to false so that the check below proves the preset writes true instead of the field
    // keeping a default.
    settings.freeze_allowed = false;
    TGymFitDB::ApplyPreset(c.requested, settings);
    EXPECT_EQ(settings.preset_type, c.chosen) << c.requested;
    EXPECT_EQ(settings.currency, c.currency) << c.requested;
    EXPECT_EQ(settings.expiry_alert_days, c.alert_days) << c.requested;
    EXPECT_EQ(settings.brand_color, c.colour) << c.requested;
    EXPECT_TRUE(settings.freeze_allowed) << c.requested;
  }
  TGymSettings studio;
  TGymFitDB::ApplyPreset("global_studio_usd", studio);
  EXPECT_EQ(studio.club_name, "Zevaro Fit Performance Studio");
  EXPECT_EQ(studio.branch_name, "Downtown Fitness Studio");
  EXPECT_EQ(studio.receipt_footer,
            "Thank you for training with us \xE2\x80\x94 Book your next PT session at the front desk!");
  TGymSettings gym;
  TGymFitDB::ApplyPreset("", gym);
  EXPECT_EQ(gym.club_name, "Zevaro Fit Athletics & Gym");
  EXPECT_EQ(gym.branch_name, "Main Fitness Floor");
  EXPECT_EQ(gym.tagline, "Smart Member Check-In, Expiry Alerts, Personal Training & Supplement POS");
  EXPECT_EQ(gym.receipt_footer, "Stay Strong, Stay Consistent \xE2\x80\x94 Renew On Time via M-Pesa!");
}

}  // namespace
