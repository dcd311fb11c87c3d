// Reading the data URIs the desk sends pictures in: base64 decoded exactly, and anything else refused.
#include <gtest/gtest.h>

#include "api/data_uri.h"

namespace {

TEST(DataUri, Base64DecodesWithOrWithoutPaddingAndRefusesWhatIsNotBase64) {
  struct TCase {
    const char* text;
    std::optional<std::string> bytes;
  };
  // Padding may be complete or absent, but not partial: TQ== and TQ pass, TQ= does not. A lone T
  // carries 6 bits, less than a byte. The /+8A case ends in a NUL byte, so its expected string
  // states a length of 3.
  const TCase cases[] = {
      {"", std::string()},
      {"TWFu", std::string("Man")},
      {"TWE=", std::string("Ma")},
      {"TWE", std::string("Ma")},
      {"TQ==", std::string("M")},
      {"TQ", std::string("M")},
      {"TW Fu\r\nTQ==", std::string("ManM")},
      {"/+8A", std::string("\xFF\xEF\x00", 3)},
      {"T", std::nullopt},
      {"TQ===", std::nullopt},
      {"TQ=a", std::nullopt},
      {"TW-u", std::nullopt},
      {"TWE_", std::nullopt},
      {"TQ=", std::nullopt},
  };
  for (const TCase& c : cases) EXPECT_EQ(DecodeBase64(c.text), c.bytes) << "'" << c.text << "'";
}

TEST(DataUri, TheTypeIsReadInLowerCaseWithoutItsParameters) {
  const auto png = ParseBase64DataUri("DATA:Image/PNG;name=a.png;base64,TWFu");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->mime, "image/png");
  EXPECT_EQ(png->bytes, "Man");
  // In order: no base64 marker, no scheme, no comma, too short to hold a scheme, and a payload
  // that does not decode.
  for (const char* refused : {"data:image/png,TWFu", "image/png;base64,TWFu", "data:image/png;base64", "dat",
                              "data:image/png;base64,T"}) {
    EXPECT_FALSE(ParseBase64DataUri(refused)) << refused;
  }
}

}  // namespace
