/*
 * Seals and opens secrets through the free functions and through boxes built on a given key file,
 * and checks that both work with the same key. The fixture points XDG_CONFIG_HOME into a temporary
 * folder before a test body runs, so the key is made and damaged there and not in the user's own
 * configuration. The tests follow that key from the first seal that creates it through reuse,
 * replacement, loss and a race between threads. Opening a damaged value gives an empty string,
 * while sealing with an unusable key throws.
 */
#include "suite/services/secret_box.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/environment_override.h"
#include "support/temp_dir.h"

namespace {

// A file that cannot be opened reads as an empty string, so callers compare the size or the bytes.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The mask drops the file type and leaves the nine permission bits, so the result compares
// directly with 0600. EXPECT is needed here, since ASSERT works only in functions that return
// void.
unsigned Mode(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

// The user's configuration folder is a fresh one under the test's own temporary folder.
class SecretBoxTest : public ::testing::Test {
 protected:
  SecretBoxTest() { environment_.Set("XDG_CONFIG_HOME", (dir_.Path() / "config").string()); }

  std::filesystem::path ConfigFolder() const { return dir_.Path() / "config" / "zevaro"; }
  std::filesystem::path KeyFile() const { return ConfigFolder() / "secret.key"; }

  // Declared before the override, so it is built first, for the constructor to use its path, and
  // destroyed last.
  TTempDir dir_;
  TEnvironmentOverride environment_;
};

TEST_F(SecretBoxTest, SealedValuesOpenToTheSameTextAndNeverShowIt) {
  const std::string secrets[] = {"x", "sk_live_4f9a8b7c6d5e4f3a2b1c", "pässwörd \"quoted\" 'and' \\slashed\\",
                                 std::string(5000, 'k'), "  blanks kept  "};
  for (const std::string& clear : secrets) {
    const std::string stored = ProtectSecret(clear);
    EXPECT_TRUE(stored.starts_with("zvp1:")) << stored;
    // A letter or two turns up in any Base64 text by chance.
    if (clear.size() >= 6) {
      EXPECT_EQ(stored.find(clear), std::string::npos) << "the clear text shows in " << stored;
    }
    EXPECT_EQ(UnprotectSecret(stored), clear);
    EXPECT_NE(ProtectSecret(clear), stored) << "every seal has a fresh nonce";
  }
  EXPECT_EQ(ProtectSecret(""), "") << "an empty secret stays empty";
  EXPECT_EQ(UnprotectSecret(""), "");
}

TEST_F(SecretBoxTest, TheKeyIsMadeOnFirstUseForThisUserAloneAndKeptAcrossRestarts) {
  EXPECT_FALSE(std::filesystem::exists(KeyFile()));
  EXPECT_EQ(ProtectSecret(""), "");
  EXPECT_FALSE(std::filesystem::exists(KeyFile())) << "nothing to seal needs no key";

  const std::string stored = ProtectSecret("paystack-secret");
  ASSERT_TRUE(std::filesystem::exists(KeyFile()));
  EXPECT_EQ(Mode(KeyFile()), 0600u);
  EXPECT_EQ(Mode(ConfigFolder()), 0700u);
  const std::string key = ReadBytes(KeyFile());
  EXPECT_EQ(key.size(), kSecretKeySize);

  // A later run of the program: a box of its own over the same key file.
  const TSecretBox next_run(KeyFile());
  EXPECT_EQ(next_run.Unprotect(stored), "paystack-secret");
  EXPECT_EQ(next_run.Unprotect(next_run.Protect("another")), "another");
  EXPECT_EQ(ReadBytes(KeyFile()), key) << "the key is reused, not made again";
}

TEST_F(SecretBoxTest, TextWithoutTheSealedPrefixIsTakenAsItStands) {
  // The prefix has to match exactly: a missing colon, capitals, a leading blank or another digit
  // each make the value plain text.
  for (const char* plain : {"sk_test_written_by_hand", "zvp1", "ZVP1:AAAA", " zvp1:AAAA", "zvp2:AAAA"}) {
    EXPECT_EQ(UnprotectSecret(plain), plain);
  }
  EXPECT_FALSE(std::filesystem::exists(KeyFile())) << "reading never makes a key";
}

TEST_F(SecretBoxTest, ASealedValueThatCannotBeOpenedReadsAsEmpty) {
  const std::string stored = ProtectSecret("mspace-api-key-123");
  std::string flipped = stored;
  // Index 10 lies past the five characters of the prefix. Swapping in 'A' or 'B' changes the
  // character for certain and keeps it within the Base64 alphabet, so the refusal cannot come from
  // a bad character.
  flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
  const std::string cases[] = {
      flipped,                                  // changed in the file
      stored.substr(0, stored.size() - 4),      // cut short
      "zvp1:",                                  // nothing sealed
      "zvp1:AAAA",                              // shorter than a nonce and tag
      "zvp1:not base64!",                       // not Base64 at all
      stored + "AAAA",                          // extra bytes after the tag
  };
  for (const std::string& damaged : cases) EXPECT_EQ(UnprotectSecret(damaged), "") << damaged;

  // The replacement key has the right size, so the value is refused because the key differs and
  // not because of the file's length.
  WriteBytes(KeyFile(), std::string(kSecretKeySize, '\x5a'));
  EXPECT_EQ(UnprotectSecret(stored), "") << "sealed with another key";
  std::filesystem::remove(KeyFile());
  EXPECT_EQ(UnprotectSecret(stored), "") << "the key is gone";
  EXPECT_FALSE(std::filesystem::exists(KeyFile()));
}

TEST_F(SecretBoxTest, AKeyFileOfTheWrongSizeIsAnErrorAndIsNeverReplaced) {
  const std::string stored = ProtectSecret("sync-passkey");
  const std::string short_key(16, '\x11');
  WriteBytes(KeyFile(), short_key);
  EXPECT_THROW(ProtectSecret("new-secret"), std::runtime_error) << "a secret is never written in clear instead";
  EXPECT_EQ(UnprotectSecret(stored), "");
  EXPECT_EQ(ReadBytes(KeyFile()), short_key);
}

// Two programs saving their first secret at once must not each make a key and seal with their own.
TEST_F(SecretBoxTest, FirstSealsRacingAgreeOnOneKey) {
  constexpr int kSealers = 8;
  // Sized before the threads start, so each one writes its own element and the vector is never
  // resized under them.
  std::vector<std::string> sealed(kSealers);
  std::vector<std::thread> sealers;
  for (int i = 0; i < kSealers; ++i) {
    sealers.emplace_back([&, i] { sealed[i] = TSecretBox(KeyFile()).Protect("secret-" + std::to_string(i)); });
  }
  for (auto& sealer : sealers) sealer.join();
  // These are opened with the one key left on disk, so a value sealed with a key that lost the
  // race would read as empty here.
  for (int i = 0; i < kSealers; ++i) EXPECT_EQ(UnprotectSecret(sealed[i]), "secret-" + std::to_string(i));
}

}  // namespace
