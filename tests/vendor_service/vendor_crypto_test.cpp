/*
 * Checks the passkey hash, the SHA-256 digest and the Base64 test as plain functions. HashPasskey
 * and VerifyPasskey work as a pair: salting makes each stored text different, so stored texts
 * cannot be compared with each other and only VerifyPasskey can match a passkey.
 */
#include <gtest/gtest.h>

#include "vendor_service/core/vendor_crypto.h"

TEST(PasskeyHash, StoredFormIsSaltedAndNeverThePasskey) {
  const std::string first = HashPasskey("club-passkey-1", 1000);
  const std::string second = HashPasskey("club-passkey-1", 1000);
  EXPECT_EQ(first.find("club-passkey-1"), std::string::npos);
  EXPECT_NE(first, second) << "the same passkey must store differently in two rooms";
  EXPECT_TRUE(VerifyPasskey("club-passkey-1", first));
  EXPECT_TRUE(VerifyPasskey("club-passkey-1", second));
  EXPECT_FALSE(VerifyPasskey("club-passkey-2", first));
  EXPECT_FALSE(VerifyPasskey("", first));
}

TEST(PasskeyHash, MalformedStoredFormsNeverMatch) {
  // Each form breaks one thing, such as a zero count, a salt that is not hex, another scheme name
  // or a missing field. All must give false.
  for (const char* stored : {"", "club-passkey-1", "pbkdf2-sha256$0$00$00", "pbkdf2-sha256$10$zz$00",
                             "md5$10$00$00", "pbkdf2-sha256$10$00"}) {
    EXPECT_FALSE(VerifyPasskey("club-passkey-1", stored)) << stored;
  }
}

TEST(Sha256, KnownDigest) {
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Base64Check, AcceptsOnlyStandardPaddedText) {
  // Valid text has a length that is a non-zero multiple of four, with one or two pads only at the
  // end. The URL alphabet and a trailing newline are refused.
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"QUJD", true},     {"QUI=", true},  {"QQ==", true},   {"", false},      {"QUJ", false},
      {"QU=D", false},    {"Q===", false}, {"QUJD\n", false}, {"QU-_", false}, {"QUJDQUJD====", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsStandardBase64(c.text), c.valid) << c.text;
}
