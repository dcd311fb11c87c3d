// The member list's hand-written JSON text against the JSON library's text for the same values: any byte
// of difference is a reply the interface reads differently from every other reply.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "api/json_text.h"
#include "api/json_writer.h"
#include "api/record_json.h"

namespace {

using Json = nlohmann::ordered_json;

// Text already in the output, which every append must keep.
const std::string kEarlier = "[{\"earlier\":\"\xC3\xA9\"},";

std::string EveryControlCharacter() {
  std::string text;
  for (int c = 0; c < 0x20; ++c) text += static_cast<char>(c);
  return text;
}

// Texts where a hand-written escaper parts from the library: escapes, bytes beyond ASCII and bytes that are
// not UTF-8 at all (stored by older versions or typed through a broken keyboard layout).
const std::vector<std::string>& TrickyTexts() {
  static const std::vector<std::string> texts = {
      "",
      "Plain Name",
      "say \"hi\"",
      "C:\\gym\\members\\",
      EveryControlCharacter(),
      std::string("nul\0inside", 10),
      "del\x7F",
      "a/b </script>",
      "Ren\xC3\xA9" "e",
      "Gym \xE2\x80\x94 Main Floor",
      "\xF0\x9F\x92\xAA strong",
      "\"\xC3\xA9\"\\\x01\x1F",
      "lone \xFF byte",
      "cut at the end \xC3",
      "overlong \xC0\xAF slash",
      "\x80 lone continuation",
      "\xED\xA0\x80 surrogate",
      "\x01\xFF control then invalid",
      "\xE2\x80 cut in the middle",
  };
  return texts;
}

using TTextField = std::string TMemberRecord::*;
constexpr TTextField kTextFields[] = {
    &TMemberRecord::member_no,   &TMemberRecord::full_name,  &TMemberRecord::phone,
    &TMemberRecord::nfc_qr_code, &TMemberRecord::plan_name,  &TMemberRecord::start_date,
    &TMemberRecord::expiry_date, &TMemberRecord::status,     &TMemberRecord::locker_no,
    &TMemberRecord::emergency_contact, &TMemberRecord::created_at,
};

TMemberRecord PlainMember() {
  return {12, "GF-0012", "Amina Otieno", "0700111222", "QR-12", 3, "Monthly", "2025-06-01", "2025-07-01",
          "Active", "L-4", "Kin 0711", 17, 21, "2025-06-01 08:15:00"};
}

void ExpectLibraryText(const TMemberRecord& member) {
  std::string out = kEarlier;
  AppendMemberJson(out, member);
  EXPECT_EQ(out, kEarlier + DumpJson(MemberJson(member))) << "member " << member.id;
}

TEST(MemberJsonTextTest, TrickyTextInEveryFieldIsWrittenAsTheLibraryWritesIt) {
  // Member i holds text i + k in field k, so every text meets every field and no two fields of one member
  // hold the same text (a value written under the wrong key shows).
  const auto& texts = TrickyTexts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    TMemberRecord member = PlainMember();
    member.id = static_cast<int>(i);
    for (std::size_t k = 0; k < std::size(kTextFields); ++k) member.*kTextFields[k] = texts[(i + k) % texts.size()];
    ExpectLibraryText(member);
  }
}

TEST(MemberJsonTextTest, NumbersAtTheirLimitsAreWrittenAsTheLibraryWritesThem) {
  struct TNumbers {
    int id, plan_id, total_checkins, days_left;
  };
  const TNumbers cases[] = {
      {INT_MIN, 0, 0, -1},
      {INT_MAX, INT_MAX, INT_MAX, INT_MIN},
      {0, -5, 0, -365},
      {1, 7, 42, 0},
      {-1, INT_MIN, 10, INT_MAX},
  };
  for (const TNumbers& c : cases) {
    TMemberRecord member = PlainMember();
    member.id = c.id;
    member.plan_id = c.plan_id;
    member.total_checkins = c.total_checkins;
    member.days_left = c.days_left;
    ExpectLibraryText(member);
  }
}

TEST(MemberJsonTextTest, MembersAppendedOneAfterAnotherFollowEachOther) {
  TMemberRecord second = PlainMember();
  second.id = 13;
  second.full_name = "Jos\xC3\xA9 \xFF";
  std::string out = "[";
  AppendMemberJson(out, PlainMember());
  out += ',';
  AppendMemberJson(out, second);
  std::string expected = "[";
  expected += DumpJson(MemberJson(PlainMember())) + ',' + DumpJson(MemberJson(second));
  EXPECT_EQ(out, expected);
}

TEST(JsonWriterTest, StringsAreWrittenAsTheLibraryWritesThem) {
  std::vector<std::string> texts = TrickyTexts();
  for (int byte = 0; byte < 0x100; ++byte) texts.emplace_back(1, static_cast<char>(byte));
  for (const std::string& text : texts) {
    std::string out = kEarlier;
    AppendJsonString(out, text);
    EXPECT_EQ(out, kEarlier + DumpJson(Json(text))) << "text of " << text.size() << " bytes: " << text;
  }
}

TEST(JsonWriterTest, IntegersAreWrittenAsTheLibraryWritesThem) {
  const long long values[] = {0,       1,       -1,      9,        10,        -10,      123456789,
                              INT_MAX, INT_MIN, INT_MAX + 1LL, INT_MIN - 1LL, LLONG_MAX, LLONG_MIN};
  for (long long value : values) {
    std::string out = kEarlier;
    AppendJsonInt(out, value);
    EXPECT_EQ(out, kEarlier + Json(value).dump()) << value;
  }
}

}  // namespace
