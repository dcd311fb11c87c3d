/*
 * Checks the hexadecimal and Base64 conversions and the random bytes behind the backup format.
 * Encoded text is compared with OpenSSL's encoder, and decoding is checked on round trips and on
 * damaged texts. Decoding over the source text must agree with decoding into a separate string,
 * and appending must stay within the space reserved for it.
 */
#include "suite/backup/backup_codec.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <optional>
#include <string>
#include <vector>

#include "suite/backup/backup_random.h"

namespace {

struct THexCase {
  const char* text;
  bool ok;
  std::string bytes;
};

TEST(BackupCodecTest, HexReadsEitherCaseAndRefusesWhatIsNoWholeByte) {
  // The second case gives its length because a string built from the literal alone would end at
  // the zero byte. Empty text is refused here, while Base64 accepts it.
  const THexCase cases[] = {
      {"0A1b", true, "\x0A\x1B"},
      {"00ff7F", true, std::string("\x00\xFF\x7F", 3)},
      {"", false, ""},
      {"0A1", false, ""},
      {"0g", false, ""},
      {"0A 1b", false, ""},
  };
  for (const auto& c : cases) {
    // Filled beforehand so that a refusal which leaves old content in place is noticed.
    std::string bytes = "left over";
    EXPECT_EQ(HexToBytes(c.text, bytes), c.ok) << c.text;
    EXPECT_EQ(bytes, c.bytes) << c.text;
  }
  EXPECT_EQ(BytesToHex(std::string("\x0A\x1B\xFF\x00", 4)), "0a1bff00");
}

// What OpenSSL's own encoder gives, as the reference for the codec's output.
std::string OpenSslBase64(const std::string& bytes) {
  // Four characters for each started group of three bytes, plus one for the terminating zero that
  // EVP_EncodeBlock writes. Four bytes need 4 * 2 + 1 = 9.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  // The returned length leaves out the terminating zero, so this cuts it off.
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
    // Callers can size a buffer from the text length alone, so the bound must never be too small.
    EXPECT_LE(back.size(), Base64DecodedSizeBound(text.size())) << length;
  }
}

struct TBase64Case {
  const char* text;
  bool ok;
  std::string bytes;
};

TEST(BackupCodecTest, Base64DecodingIsLenientWhereTextsGetMangledInTransit) {
  // Five usable characters, as in "aGVsb", are one full group and a single one over. That one
  // carries six bits, too few for a byte, so the whole text is refused.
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

TEST(BackupCodecTest, Base64DecodedOverItsOwnTextGivesWhatACopyGives) {
  // The mangled texts above, and whole texts of every padding case, decoded over themselves from their
  // first character and from one before it (where a backup's ciphertext field is decoded to).
  std::vector<std::string> texts = {"aGVsbG8=", "aGVsbG8", " aGVs\r\nbG8=\n", "aGV sbG8*=", "aGVsbG8=IGlnbm9yZWQ=",
                                    "aGVsb", "a", "", "  \r\n "};
  for (int length : {1, 2, 3, 4, 5, 95, 96, 97}) texts.push_back(EncodeBase64Bytes(GenerateRandomBytes(length)));
  for (const std::string& text : texts) {
    std::string copy;
    const bool ok = DecodeBase64Text(text, copy);
    for (const std::size_t offset : {std::size_t{0}, std::size_t{1}}) {
      // The marker shifts the text by one, while the output still starts at the front of the
      // buffer. Four characters become three bytes, so writing does not overtake reading.
      std::string buffer = std::string(offset, '#') + text;
      // A view into the buffer that is about to be overwritten, so the buffer must not be resized
      // while it is in use.
      const std::string_view own_text = std::string_view(buffer).substr(offset);
      const std::optional<std::size_t> length = DecodeBase64Over(own_text, buffer.data());
      ASSERT_EQ(length.has_value(), ok) << text;
      // After a refusal the buffer may be partly overwritten, so its content is not checked.
      if (ok) {
        EXPECT_EQ(buffer.substr(0, *length), copy) << text;
      }
    }
  }
}

TEST(BackupCodecTest, Base64AppendsAfterWhatTheTextHolds) {
  for (int length : {0, 1, 2, 3, 3 * 1024 * 1024}) {
    const std::string bytes = GenerateRandomBytes(length);
    std::string text = "ZVRBKP1|";
    // Reserves the exact final size, so that the capacity check below catches an append that needs
    // more room or builds a new string.
    text.reserve(text.size() + Base64EncodedSize(bytes.size()));
    const std::size_t capacity = text.capacity();
    AppendBase64(bytes, text);
    EXPECT_EQ(text, "ZVRBKP1|" + OpenSslBase64(bytes)) << length;
    EXPECT_EQ(text.capacity(), capacity) << length;
  }
}

TEST(BackupCodecTest, RandomBytesComeInTheCountAskedForAndNeverRepeat) {
  EXPECT_EQ(GenerateRandomBytes(40).size(), 40u);
  EXPECT_EQ(GenerateRandomBytes(0), "");
  // A negative count gives an empty string and must not turn into a huge unsigned size.
  EXPECT_EQ(GenerateRandomBytes(-5), "");
  // Two honest draws of 128 bits agree with a chance of 1 in 2^128, so a match means a broken
  // source.
  EXPECT_NE(GenerateRandomBytes(16), GenerateRandomBytes(16));
}

}  // namespace
