#include "suite/backup/backup_codec.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "suite/backup/backup_random.h"

namespace {

struct THexCase {
  const char* text;
  bool ok;
  std::string bytes;
};

TEST(BackupCodecTest, HexReadsEitherCaseAndRefusesWhatIsNoWholeByte) {
  const THexCase cases[] = {
      {"0A1b", true, "\x0A\x1B"},
      {"00ff7F", true, std::string("\x00\xFF\x7F", 3)},
      {"", false, ""},
      {"0A1", false, ""},
      {"0g", false, ""},
      {"0A 1b", false, ""},
  };
  for (const auto& c : cases) {
    std::string bytes = "left over";
    EXPECT_EQ(HexToBytes(c.text, bytes), c.ok) << c.text;
    EXPECT_EQ(bytes, c.bytes) << c.text;
  }
  EXPECT_EQ(BytesToHex(std::string("\x0A\x1B\xFF\x00", 4)), "0a1bff00");
}

// What OpenSSL's own encoder gives, as the reference for the codec's output.
std::string OpenSslBase64(const std::string& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(length));
  return out;
}

TEST(BackupCodecTest, Base64MatchesTheStandardAndReadsItBack) {
  // Every padding case, and lengths around the encoder's chunking.
  for (int length : {0, 1, 2, 3, 4, 5, 31, 32, 33, 3 * 1024 * 1024 - 1, 3 * 1024 * 1024 + 1}) {
    const std::string bytes = GenerateRandomBytes(length);
    const std::string text = EncodeBase64Bytes(bytes);
    EXPECT_EQ(text, OpenSslBase64(bytes)) << length;
    std::string back;
    ASSERT_TRUE(DecodeBase64Text(text, back)) << length;
    EXPECT_EQ(back, bytes) << length;
    EXPECT_LE(back.size(), Base64DecodedSizeBound(text.size())) << length;
  }
}

struct TBase64Case {
  const char* text;
  bool ok;
  std::string bytes;
};

TEST(BackupCodecTest, Base64DecodingIsLenientWhereTextsGetMangledInTransit) {
  const TBase64Case cases[] = {
      {"", true, ""},
      {"  \r\n ", true, ""},
      {"aGVsbG8=", true, "hello"},
      {"aGVsbG8", true, "hello"},            // padding left off
      {" aGVs\r\nbG8=\n", true, "hello"},    // broken over lines, blanks around
      {"aGV sbG8*=", true, "hello"},          // characters outside the alphabet skipped
      {"aGVsbG8=IGlnbm9yZWQ=", true, "hello"},  // padding ends the data
      {"aGVsb", false, ""},                   // a lone character cannot make a byte
      {"a", false, ""},
  };
  for (const auto& c : cases) {
    std::string bytes = "left over";
    EXPECT_EQ(DecodeBase64Text(c.text, bytes), c.ok) << c.text;
    EXPECT_EQ(bytes, c.bytes) << c.text;
  }
}

TEST(BackupCodecTest, RandomBytesComeInTheCountAskedForAndNeverRepeat) {
  EXPECT_EQ(GenerateRandomBytes(40).size(), 40u);
  EXPECT_EQ(GenerateRandomBytes(0), "");
  EXPECT_EQ(GenerateRandomBytes(-5), "");
  EXPECT_NE(GenerateRandomBytes(16), GenerateRandomBytes(16));
}

}  // namespace
