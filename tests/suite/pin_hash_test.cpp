/*
 * Checks that a PIN hash is one text holding scheme, round count, salt and digest, bound to the
 * trimmed user id and PIN it was made from. Two hashes of the same PIN differ by their salt, yet
 * both match it. The last test offers malformed or altered texts and expects no match, even with
 * the right PIN.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "staff_fixture.h"
#include "suite/gateway/pin_hash.h"

namespace {

using PinHashTest = StaffManagerTest;

TEST_F(PinHashTest, AHashIsSaltedSelfDescribingAndVerifiesOnlyItsOwnPinAndUser) {
  const std::string first = StaffPinHash(Manager(), "usr-admin", " 1234 ");
  const std::string second = StaffPinHash(Manager(), "usr-admin", "1234");
  EXPECT_TRUE(std::regex_match(first, std::regex(R"(pbkdf2-sha256\$600000\$[0-9a-f]{32}\$[0-9a-f]{64})"))) << first;
  EXPECT_NE(first, second) << "each hash has its own salt";

  EXPECT_TRUE(StaffPinMatches(Manager(), "usr-admin", "1234", first));
  EXPECT_TRUE(StaffPinMatches(Manager(), " usr-admin ", " 1234", second)) << "user id and PIN are trimmed";
  EXPECT_FALSE(StaffPinMatches(Manager(), "usr-admin", "1235", first));
  EXPECT_FALSE(StaffPinMatches(Manager(), "usr-cashier", "1234", first)) << "the user id is part of the input";
  EXPECT_FALSE(StaffPinMatches(Manager(), "usr-admin", "", first));
}

TEST_F(PinHashTest, AnEmptyPinHasNoHash) { EXPECT_EQ(StaffPinHash(Manager(), "usr-admin", "  "), ""); }

TEST_F(PinHashTest, StoredTextsNotInTheHashFormNeverMatch) {
  const std::string good = StaffPinHash(Manager(), "u1", "4321");
  // The scheme name fills indexes 0 to 12 and its '$' is at 13, so searching from 14 finds the '$'
  // after the round count; the copied rest keeps that leading '$'.
  const std::string salt_and_hash = good.substr(good.find('$', 14));
  const std::string unusable[] = {
      "",
      "03ac674216f3e15c761ee1a5e255f067953623c8b388b4459e13f978d7c846f4",  // a bare SHA-256
      "pbkdf2-sha256$1$" + salt_and_hash.substr(1),                            // far too few rounds
      "pbkdf2-sha256$abc" + salt_and_hash,
      "md5$600000" + salt_and_hash,
      good.substr(0, good.size() - 2),
      good + "00",
  };
  for (const auto& stored : unusable) EXPECT_FALSE(StaffPinMatches(Manager(), "u1", "4321", stored)) << stored;
}

}  // namespace
