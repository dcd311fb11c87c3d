/*
 * Seals texts with a password and opens them again, checking the written form, the round trip and
 * the refusals. An envelope is five fields divided by bars: tag, salt, IV, MAC and ciphertext. The
 * tests cut it at fixed offsets, alter one field at a time and expect the message that belongs to
 * that fault, with the plaintext left empty. Harmless changes such as line breaks and letter case
 * must still open.
 */
#include "suite/backup/backup_envelope.h"

#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>

#include "common/text.h"

namespace {

constexpr const char* kPassword = "desk-pass-2025";

std::string Encrypt(const std::string& plaintext) { return EncryptBackupText(plaintext, kPassword); }

struct TDecrypted {
  bool ok = false;
  std::string plaintext;
  std::string error;
};

// Starts with old text in the plaintext, so the tests can tell that a refusal clears it and not
// merely that nothing was written.
TDecrypted Decrypt(const std::string& envelope, const std::string& passphrase = kPassword) {
  TDecrypted result;
  result.plaintext = "left over";
  result.ok = DecryptBackupText(envelope, passphrase, result.plaintext, result.error);
  return result;
}

TEST(BackupEnvelopeTest, RoundTripsAnyTextInTheDocumentedFormat) {
  // The head has a fixed length: 7 for the tag, 32 for the salt, 32 for the IV, 64 for the MAC and
  // 4 bars make 139. The ciphertext starts at that index.
  const std::regex head("ZVRBKP1\\|[0-9a-f]{32}\\|[0-9a-f]{32}\\|[0-9a-f]{64}\\|");
  // Checked apart from the head: a pattern over a long text exhausts the regex engine's stack.
  const std::regex base64_group("[A-Za-z0-9+/]{4}|[A-Za-z0-9+/]{3}=|[A-Za-z0-9+/]{2}==");
  for (const std::string& plaintext : {std::string(), std::string("x"), std::string("{\"magic\":\"Zevaro\"} ñ 健身"),
                                      std::string(100000, 'q')}) {
    const std::string envelope = Encrypt(plaintext);
    ASSERT_GE(envelope.size(), 139u);
    EXPECT_TRUE(std::regex_match(envelope.substr(0, 139), head)) << envelope.substr(0, 139);
    const std::string cipher = envelope.substr(139);
    // Padded Base64 of as many bytes as the plaintext has: 1 byte gives 4 characters, 100000 give
    // 133336.
    EXPECT_EQ(cipher.size(), (plaintext.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < cipher.size(); at += 4) {
      ASSERT_TRUE(std::regex_match(cipher.substr(at, 4), base64_group)) << at;
    }
    const TDecrypted back = Decrypt(envelope);
    EXPECT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.plaintext, plaintext);
    EXPECT_EQ(back.error, "");
  }
  // No plaintext means an empty last field, but the bar before it stays.
  EXPECT_TRUE(Encrypt("").ends_with("|"));
  // The operations themselves accept any passphrase; the callers ask for four characters.
  TDecrypted empty_password;
  ASSERT_TRUE(DecryptBackupText(EncryptBackupText("data", ""), "", empty_password.plaintext, empty_password.error));
  EXPECT_EQ(empty_password.plaintext, "data");
}

TEST(BackupEnvelopeTest, TwoBackupsOfTheSameDataShareNoField) {
  const std::string first = Encrypt("the same club data");
  const std::string second = Encrypt("the same club data");
  // Tag, salt, IV, MAC, ciphertext.
  auto fields = [](const std::string& envelope) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Takes the text before each bar and moves past it. What follows the last bar is added after
    // the loop, so four bars give five parts, even when the last is empty.
    for (std::size_t bar; (bar = envelope.find('|', start)) != std::string::npos; start = bar + 1) {
      parts.push_back(envelope.substr(start, bar - start));
    }
    parts.push_back(envelope.substr(start));
    return parts;
  };
  const auto a = fields(first);
  const auto b = fields(second);
  ASSERT_EQ(a.size(), 5u);
  ASSERT_EQ(b.size(), 5u);
  // Starts at 1 because the tag is the same in both. A fresh salt and IV change the MAC and
  // ciphertext as well.
  for (std::size_t i = 1; i < 5; ++i) EXPECT_NE(a[i], b[i]) << "field " << i;
}

struct TRefusalCase {
  const char* what;
  std::string envelope;
  const char* message;
};

TEST(BackupEnvelopeTest, RefusesEachFaultWithItsMessageAndNoPlaintext) {
  const std::string good = Encrypt("members and payments");
  // Each field begins one past the bar that ends the one before: salt 8 to 39, IV 41 to 72, MAC 74
  // to 137, ciphertext from 139.
  const std::string salt = good.substr(8, 32);
  const std::string iv = good.substr(41, 32);
  const std::string mac = good.substr(74, 64);
  const std::string cipher = good.substr(139);
  const std::string head = "ZVRBKP1|";
  std::string other_mac = mac;
  // Swaps one digit for another valid one, so the field keeps its form and the fault is found by
  // comparing MACs, not by the format check.
  other_mac[10] = other_mac[10] == '0' ? '1' : '0';
  std::string other_salt = salt;
  other_salt[0] = other_salt[0] == '0' ? '1' : '0';
  // The cases follow the stages of the check: tag, number of separators, form of the fields, then
  // the MAC. A ciphertext of one character cannot be decoded and counts as damaged. Cut to eight
  // it still decodes, to six bytes, so the MAC refuses it, with the same message as a wrong
  // password.
  const TRefusalCase cases[] = {
      {"not a backup", "{\"magic\":\"ZEVARO_BACKUP_ARCHIVE_V1\"}", kBackupNotValidMessage},
      {"tag in lower case", "zvrbkp1|" + good.substr(8), kBackupNotValidMessage},
      {"empty", "", kBackupNotValidMessage},
      {"only two separators", head + salt + "|" + iv + "|" + mac, kBackupIncompleteMessage},
      {"tag only", head, kBackupIncompleteMessage},
      {"salt of 31", head + salt.substr(1) + "|" + iv + "|" + mac + "|" + cipher, kBackupDamagedMessage},
      {"salt of 33", head + salt + "0|" + iv + "|" + mac + "|" + cipher, kBackupDamagedMessage},
      {"IV not hexadecimal", head + salt + "|" + std::string(32, 'g') + "|" + mac + "|" + cipher,
       kBackupDamagedMessage},
      {"MAC of 63", head + salt + "|" + iv + "|" + mac.substr(1) + "|" + cipher, kBackupDamagedMessage},
      {"ciphertext cut to one character", head + salt + "|" + iv + "|" + mac + "|" + cipher.substr(0, 1),
       kBackupDamagedMessage},
      {"other MAC", head + salt + "|" + iv + "|" + other_mac + "|" + cipher, kBackupWrongPasswordMessage},
      {"other salt", head + other_salt + "|" + iv + "|" + mac + "|" + cipher, kBackupWrongPasswordMessage},
      {"ciphertext cut short", head + salt + "|" + iv + "|" + mac + "|" + cipher.substr(0, 8),
       kBackupWrongPasswordMessage},
      {"ciphertext missing", head + salt + "|" + iv + "|" + mac + "|", kBackupWrongPasswordMessage},
  };
  for (const auto& c : cases) {
    const TDecrypted result = Decrypt(c.envelope);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.error, c.message) << c.what;
    EXPECT_EQ(result.plaintext, "") << c.what;
  }
  // Differs from the right password in its last character alone.
  const TDecrypted wrong_password = Decrypt(good, "desk-pass-2024");
  EXPECT_FALSE(wrong_password.ok);
  EXPECT_EQ(wrong_password.error, kBackupWrongPasswordMessage);
  EXPECT_EQ(wrong_password.plaintext, "");
}

TEST(BackupEnvelopeTest, AcceptsTheFormsTheSameEnvelopeTakesInTransit) {
  const std::string good = Encrypt(std::string(500, 'm'));
  std::string upper_mac = good;
  // Covers the 64 characters of the MAC and stops before the bar at 138.
  for (std::size_t i = 74; i < 138; ++i) upper_mac[i] = static_cast<char>(std::toupper(upper_mac[i]));
  std::string wrapped = good.substr(0, 139);
  // Breaks the ciphertext into lines of 76 characters, as mail programs do. 500 bytes give 668
  // characters, so there are nine lines, the last one shorter.
  for (std::size_t at = 139; at < good.size(); at += 76) wrapped += good.substr(at, 76) + "\r\n";
  for (const std::string& envelope : {" \r\n" + good + "\n\n", upper_mac, wrapped}) {
    const TDecrypted result = Decrypt(envelope);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.plaintext, std::string(500, 'm'));
  }
}

// Salt, IV and MAC are hexadecimal in either letter case, so flipping the case bit of one of their letters
// writes the same envelope; every other one-bit change must be refused.
bool SameValueInOtherCase(const std::string& envelope, std::size_t position, char flipped) {
  // The last bar ends the MAC. Beyond it letter case carries data in Base64, and before position 8
  // stands the tag, which must match exactly, so neither part is excused.
  const std::size_t ciphertext_start = envelope.rfind('|') + 1;
  return position >= 8 && position < ciphertext_start && envelope[position] != '|' &&
         std::isxdigit(static_cast<unsigned char>(flipped)) && AsciiLower(std::string(1, flipped)) ==
                                                                    AsciiLower(std::string(1, envelope[position]));
}

TEST(BackupEnvelopeTest, EveryOneBitChangeIsRefused) {
  // 30 bytes: a ciphertext field without padding, which could otherwise change without changing the bytes.
  const std::string plaintext(30, 'p');
  const std::string good = Encrypt(plaintext);
  // Runs over the whole envelope, tag and bars included: 139 + 40 characters with 8 bits each make
  // 1432 attempts.
  for (std::size_t position = 0; position < good.size(); ++position) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string changed = good;
      changed[position] = static_cast<char>(changed[position] ^ (1 << bit));
      const TDecrypted result = Decrypt(changed);
      // For example 'a' with bit 5 flipped is 'A', the same digit, and must open. '1' with that
      // bit flipped is a control character and must be refused.
      if (SameValueInOtherCase(good, position, changed[position])) {
        EXPECT_TRUE(result.ok) << "position " << position << " bit " << bit;
        continue;
      }
      // The message is not checked, since it depends on whether the flip hit the tag, a bar or the
      // inside of a field.
      EXPECT_FALSE(result.ok) << "position " << position << " bit " << bit;
      EXPECT_EQ(result.plaintext, "") << "position " << position << " bit " << bit;
    }
  }
}

}  // namespace
