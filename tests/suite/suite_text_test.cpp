/*
 * Checks the text helpers and the SHA-256 function on fixed inputs, without a server or files.
 */
#include <gtest/gtest.h>

#include <string>

#include "suite/services/sha256_hex.h"
#include "suite/services/suite_text.h"

namespace {

struct TCase {
  std::string input;
  std::string expected;
};

TEST(NormalizePhone, KenyanLocalFormsGainTheCountryCodeAndOthersKeepTheirDigits) {
  // Nine digits starting with 7 or 1 gain 254, and a leading 0 gives way to it in a full ten-digit
  // number. The short "0712" keeps its zero, and "612345678" gains only the plus.
  const TCase cases[] = {
      {"0712 345 678", "+254712345678"},   {"254712345678", "+254712345678"}, {"712345678", "+254712345678"},
      {"110345678", "+254110345678"},      {"+1 (555) 010-2030", "+15550102030"}, {"no digits here", ""},
      {"", ""},                            {"0712", "+0712"},                  {"612345678", "+612345678"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizePhone(c.input), c.expected) << c.input;
}

TEST(MaskSecret, ShowsOnlyTheEndsOfLongSecrets) {
  // Spaces are trimmed before counting: the padded entry has 21 characters left. Twenty is the
  // shortest length that shows its ends, and blank input stays empty.
  const TCase cases[] = {
      {"abcdefghijklmnopqrst", "abcd...qrst"},
      {"  abcdefghijklmnopqrstu  ", "abcd...rstu"},
      {"abcdefghijklmnopqrs", "********"},  // one short of showing its ends: 8 of 19 would show
      {"abcdefghijkl", "********"},
      {"a", "********"},
      {"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskSecret(c.input), c.expected) << c.input;
}

TEST(UrlEncode, KeepsOnlyUnreservedCharacters) {
  const TCase cases[] = {
      {"a b&c", "a%20b%26c"},
      {"A-z_0.9~", "A-z_0.9~"},
      {"caf\xC3\xA9/?=+", "caf%C3%A9%2F%3F%3D%2B"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlEncode(c.input), c.expected) << c.input;
}

TEST(XmlEscape, EscapesTheFiveMarkupCharactersOnce) {
  EXPECT_EQ(XmlEscape(R"(<a href="x">Tom & Jerry's</a>)"),
            "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&apos;s&lt;/a&gt;");
  // Text that is already escaped is escaped again.
  EXPECT_EQ(XmlEscape("&amp;"), "&amp;amp;");
}

TEST(Sha256Hex, MatchesTheStandardTestVectors) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
