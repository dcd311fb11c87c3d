// The club vocabulary: money rounding and display, the date formats, the keyword normalisers that fold
// free text onto the canonical words, and the three business presets.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "store/clock.h"
#include "store/gym_fit_db.h"
#include "common/text.h"

namespace {

using namespace std::chrono;

// Turns loose input into the fixed forms the store works with, and values back into display text.
// The normalisers each hold a rule table and hand it to FirstKeywordMatch, which returns a
// canonical word or the table's fallback, so they never fail. Dates pass through sys_days:
// ParseIsoDate reads text into it, DateStr writes it out, and the current day comes from
// TClubClock. RoundMoney works on numbers, while FormatMoney only builds text; ApplyPreset fills a
// settings record in memory and saves nothing.
struct TKeywordRule {
  // An initializer_list does not own its words. They live on because each rule is braced in place
  // inside a static table; a rule assigned from a temporary would be left dangling.
  std::initializer_list<std::string_view> keywords;
  std::string_view result;
};

// Lower-cased text is tested against each rule in order; the first rule with a keyword inside wins.
template <size_t N>
std::string FirstKeywordMatch(const std::string& text, const std::array<TKeywordRule, N>& rules,
                              std::string_view fallback) {
  // Only the text is lower-cased, so keywords must be written in lower case. They match anywhere,
  // even inside a longer word.
  const std::string lowered = AsciiLower(Trim(text));
  if (!lowered.empty()) {
    for (const TKeywordRule& rule : rules) {
      for (std::string_view keyword : rule.keywords) {
        if (lowered.find(keyword) != std::string::npos) return std::string(rule.result);
      }
    }
  }
  return std::string(fallback);
}

// "#,##0.00" of a non-negative amount, independent of the machine's locale.
std::string GroupedTwoDecimals(double amount) {
  // Fixed notation of the largest finite double takes 309 digits, a point and two decimals, so 400
  // characters are enough. to_chars writes no terminating zero, hence the end pointer below.
  char digits[400];
  const auto result = std::to_chars(digits, digits + sizeof digits, amount, std::chars_format::fixed, 2);
  const std::string fixed(digits, result.ptr);
  const size_t point = fixed.find('.');
  const std::string whole = fixed.substr(0, point);
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: "1234567" gets them before i =
    // 1 and i = 4, giving 1,234,567. Without i > 0, "123456" would start with one.
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  return grouped + fixed.substr(point);
}

}  // namespace

double TGymFitDB::RoundMoney(double x) {
  // Rounds the exact value of x * 100, not its double: 2.675 is stored just below 2.675, so its cents are
  // 267.4999..., yet the product rounds up to the tie 267.5. The fused multiply-add recovers the part the
  // product lost and settles such false ties; true ties (0.125 -> 12.5) go to even.
  const double cents = x * 100.0;
  // Computed with a single rounding, this is the exact product minus cents, so its sign tells on
  // which side of the tie the true value lies.
  const double lost = std::fma(x, 100.0, -cents);
  double whole = std::nearbyint(cents);
  if (std::fabs(cents - std::trunc(cents)) == 0.5 && lost != 0) {
    // For 2.675 lost is negative, so floor gives 267 and the result is 2.67. For -2.675 it is
    // positive and ceil gives -267, so both signs round alike.
    whole = lost > 0 ? std::ceil(cents) : std::floor(cents);
  }
  return whole / 100.0;
}

// Zero padding keeps the text at ten characters for four-digit years, so such dates sort as text
// in calendar order.
std::string TGymFitDB::DateStr(sys_days date) {
  const year_month_day ymd{date};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return buffer;
}

std::string TGymFitDB::TodayStr() { return DateStr(TClubClock::Today()); }

// The clock is read once, so all six fields belong to the same moment. The first ten characters
// have DateStr's layout, which lets ParseIsoDate read the result.
std::string TGymFitDB::NowStr() {
  const TLocalDateTime now = TClubClock::Now();
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  return buffer;
}

// Counts calendar days, across month ends too: 3 days after 2025-02-27 is 2025-03-02. A negative
// offset goes back.
std::string TGymFitDB::DateStrOffset(int days_offset) {
  return DateStr(TClubClock::Today() + days{days_offset});
}

bool TGymFitDB::ParseIsoDate(const std::string& text, sys_days& date) {
  // Set before any check, so date holds today whenever the function returns false.
  date = TClubClock::Today();
  const std::string trimmed = Trim(text);
  if (trimmed.size() < 10) return false;
  // The separators at positions 5 and 8 are not checked and anything after the day is ignored,
  // so "2025/03/09" and a full timestamp both read as their date.
  const int y = DecimalIntOr(std::string_view(trimmed).substr(0, 4), 0);
  const int m = DecimalIntOr(std::string_view(trimmed).substr(5, 2), 0);
  const int d = DecimalIntOr(std::string_view(trimmed).substr(8, 2), 0);
  if (y < 1970 || y > 2200 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  // The ranges above let 2025-02-30 through; ok() knows the month lengths and leap years and
  // refuses it.
  if (!ymd.ok()) return false;
  date = sys_days{ymd};
  return true;
}

int TGymFitDB::DaysUntil(const std::string& date_text) { return DaysUntil(date_text, TClubClock::Today()); }

// Positive for a coming date, negative for a past one: from 2025-03-09, the 12th gives 3 and the
// 1st gives -8. Unreadable text gives 0, the same as today.
int TGymFitDB::DaysUntil(const std::string& date_text, sys_days today) {
  sys_days date;
  if (!ParseIsoDate(date_text, date)) return 0;
  return static_cast<int>((date - today).count());
}

std::string TGymFitDB::FormatMoney(double amount, const std::string& currency) {
  std::string code = Trim(currency);
  if (code.empty()) code = "KES";
  const std::string formatted = GroupedTwoDecimals(std::fabs(amount));
  // The sign goes before the currency code, and tiny negatives lose it: -1234.5 reads "-KES
  // 1,234.50", -0.003 reads "KES 0.00".
  return (amount < -0.004 ? "-" : "") + code + " " + formatted;
}

// Rule order decides mixed wording: "PT day pass" becomes Day Pass because that rule is tried
// first. Blank or unmatched text counts as Membership.
std::string TGymFitDB::NormalizeCategory(const std::string& text) {
  static const std::array<TKeywordRule, 3> rules{{
      {{"day", "walk", "pass"}, "Day Pass"},
      {{"pt", "trainer", "coach"}, "PT Package"},
      {{"supp", "drink", "protein", "merch", "retail"}, "Supplement"},
  }};
  return FirstKeywordMatch(text, rules, "Membership");
}

std::string TGymFitDB::NormalizePaymentMethod(const std::string& text) {
  static const std::array<TKeywordRule, 3> rules{{
      {{"pesa", "mobile", "till"}, "M-Pesa"},
      {{"card"}, "Card"},
      {{"bank", "eft"}, "Bank"},
  }};
  return FirstKeywordMatch(text, rules, "Cash");
}

// Each canonical word maps to itself here, the fallback included, so a stored specialty survives
// being saved again. New keywords must keep that true.
std::string TGymFitDB::NormalizeSpecialty(const std::string& text) {
  static const std::array<TKeywordRule, 3> rules{{
      {{"hiit", "box"}, "HIIT & Boxing"},
      {{"yoga", "mobil", "pilates"}, "Yoga & Mobility"},
      {{"weight", "fat", "slim"}, "Weight Loss"},
  }};
  return FirstKeywordMatch(text, rules, "Strength & Conditioning");
}

// SavePTSession compares the result with the exact word "Cancelled" to decide on charging and
// auditing, so that spelling must match in both places. The stem "canc" accepts "canceled" as
// well.
std::string TGymFitDB::NormalizeSessionStatus(const std::string& text) {
  static const std::array<TKeywordRule, 2> rules{{
      {{"comp"}, "Completed"},
      {{"canc"}, "Cancelled"},
  }};
  return FirstKeywordMatch(text, rules, "Scheduled");
}

void TGymFitDB::ApplyPreset(const std::string& preset_type, TGymSettings& settings) {
  const std::string chosen = AsciiLower(Trim(preset_type));
  // Shared values come first and a branch overrides what differs, such as USD or the 5 alert days.
  // The names, colour and texts have no shared value, so a new branch must set them all or the
  // caller's old ones remain.
  settings.expiry_alert_days = 7;
  settings.freeze_allowed = true;
  settings.currency = "KES";
  if (chosen == "premium_fitness_club_ke") {
    settings.preset_type = "premium_fitness_club_ke";
    settings.club_name = "Zevaro Fit Executive Health Club";
    settings.branch_name = "Westlands Executive Wing";
    settings.brand_color = "#15803d";
    settings.tagline = "Executive Health Club, NFC Turnstile Access, Personal Training & Sauna Suite";
    settings.receipt_footer = "Peak Performance & Wellness \xE2\x80\x94 Freeze & PT Concierge Included.";
  } else if (chosen == "global_studio_usd") {
    settings.preset_type = "global_studio_usd";
    settings.club_name = "Zevaro Fit Performance Studio";
    settings.branch_name = "Downtown Fitness Studio";
    settings.currency = "USD";
    settings.brand_color = "#059669";
    settings.tagline = "Boutique Fitness Studio, Recurring Memberships, PT Coaching & Nutrition Bar";
    settings.receipt_footer =
        "Thank you for training with us \xE2\x80\x94 Book your next PT session at the front desk!";
  } else {
    // Blank and unknown names end here too, so preset_type always leaves as one of the three known
    // keys.
    settings.preset_type = "neighborhood_gym_ke";
    settings.club_name = "Zevaro Fit Athletics & Gym";
    settings.branch_name = "Main Fitness Floor";
    settings.expiry_alert_days = 5;
    settings.brand_color = "#16a34a";
    settings.tagline = "Smart Member Check-In, Expiry Alerts, Personal Training & Supplement POS";
    settings.receipt_footer = "Stay Strong, Stay Consistent \xE2\x80\x94 Renew On Time via M-Pesa!";
  }
}
