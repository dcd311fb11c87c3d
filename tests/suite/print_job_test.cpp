// The pieces of a print job that need no printer: the spool text and file, the test page and the printer
// names refused before anything is spooled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "suite/services/hardware/print_job.h"
#include "suite/services/hardware/spool_file.h"
#include "suite/services/hardware/test_page.h"
#include "suite/services/local_time.h"
#include "support/temp_dir.h"

namespace {

// Reads in binary mode so that CR LF pairs and NUL bytes come back exactly as stored. A file that
// cannot be opened reads as an empty string, which fails the comparisons here, as none of them
// expects empty bytes.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct TTextCase {
  const char* label;
  std::string content;
  std::string spooled;
};

// Each line ending becomes one CR LF, and one more is appended whatever the content ends with, so
// "a\r\nb\r\n" gains a blank line. A CR LF pair counts as a single ending; a lone CR or LF becomes
// a full pair.
TEST(SpoolTextTest, EveryLineEndsInCrLfAndOneIsAdded) {
  const TTextCase cases[] = {
      {"one line", "Total 1,500.00", "Total 1,500.00\r\n"},
      {"LF lines", "a\nb", "a\r\nb\r\n"},
      {"CR LF lines stay single", "a\r\nb\r\n", "a\r\nb\r\n\r\n"},
      {"lone CR", "a\rb", "a\r\nb\r\n"},
      {"blank line kept", "a\n\nb", "a\r\n\r\nb\r\n"},
      {"UTF-8 untouched", "Caf\xC3\xA9 \xE2\x80\x94 KES", "Caf\xC3\xA9 \xE2\x80\x94 KES\r\n"},
  };
  for (const TTextCase& c : cases) EXPECT_EQ(SpoolText(c.content), c.spooled) << c.label;
}

TEST(SpoolFileTest, BytesAreWrittenUnchangedUnderANameNoOtherJobHolds) {
  TTempDir dir;
  const std::filesystem::path folder = dir.Path() / "updates";
  std::filesystem::create_directories(folder);
  // Names a job started around now could take, all held by earlier jobs.
  const long long now = MillisecondsSinceStart();
  std::set<std::filesystem::path> taken;
  // Occupies 305 consecutive millisecond stamps, from now - 5 to now + 299, so that a writer
  // naming its file after the current time meets taken names and has to find a free one.
  for (long long stamp = now - 5; stamp < now + 300; ++stamp) {
    const std::filesystem::path path = folder / ("print_" + std::to_string(stamp) + ".txt");
    std::ofstream(path, std::ios::binary) << "earlier job";
    taken.insert(path);
  }

  // The length is passed because the data holds NUL bytes at indexes 2 and 5; built from the
  // literal alone, the string would stop after two bytes.
  const std::string bytes("\x1B\x70\x00\x19\xFA\x00", 6);
  const std::filesystem::path spooled = WriteSpoolFile(folder, bytes);
  EXPECT_EQ(spooled.parent_path(), folder);
  EXPECT_EQ(taken.count(spooled), 0u);
  EXPECT_EQ(FileBytes(spooled), bytes);
  for (const auto& path : taken) ASSERT_EQ(FileBytes(path), "earlier job") << path;
}

TEST(SpoolFileTest, TheFolderIsMadeWhenMissing) {
  TTempDir dir;
  const std::filesystem::path spooled = WriteSpoolFile(dir.Path() / "updates", "x\r\n");
  EXPECT_TRUE(std::regex_match(spooled.filename().string(), std::regex(R"(print_\d+\.txt)")));
  EXPECT_EQ(FileBytes(spooled), "x\r\n");
}

TEST(TestPageTest, ThePageNamesTheDeskThePrinterAndTheVendor) {
  TTestPageFacts facts{.app_name = "Zevaro Fit: Gym & Club",
                       .title = "Zevaro Fit: Gym & Club — Hardware Printer Test",
                       .machine_id = "ZVM-0123456789AB",
                       .timestamp = "2024-06-03 09:15:00",
                       .printer_name = ""};
  // The app name is expected in upper case but the title as given, and the empty printer name
  // shows as System Default.
  const std::string rule(40, '=');
  const std::string expected = rule + "\r\n" +
                               "  ZEVARO FIT: GYM & CLUB\r\n"
                               "  Zevaro Fit: Gym & Club — Hardware Printer Test\r\n" +
                               rule + "\r\n" +
                               "Workstation : ZVM-0123456789AB\r\n"
                               "Timestamp   : 2024-06-03 09:15:00\r\n"
                               "Printer     : System Default\r\n" +
                               std::string(40, '-') + "\r\n" +
                               "Hardware printer communication verified!\r\n"
                               "Powered by Zevaro Code Solutions\r\n"
                               "https://zevarocode.com\r\n" +
                               rule + "\r\n";
  EXPECT_EQ(BuildTestPage(facts), expected);

  facts.printer_name = "Reception's_TM20";
  // The CR LF on both sides of the searched text proves that the printer name fills the rest of
  // its line unchanged.
  EXPECT_NE(BuildTestPage(facts).find("\r\nPrinter     : Reception's_TM20\r\n"), std::string::npos);
}

TEST(PrinterNameTest, OptionLikeNamesAndControlCharactersAreRefused) {
  struct TNameCase {
    std::string name;
    bool accepted;
  };
  // Bytes above 0x7F, as in the UTF-8 name, pass, while 0x00, 0x0A, 0x1B and 0x7F are refused. The
  // NUL case gives its length, 6, so that the name reaches the check whole and not cut to "Till".
  const TNameCase cases[] = {
      {"", true},  // the system default printer
      {"Receipt_TM20", true},
      {"Reception's-Epson", true},
      {"Caf\xC3\xA9_Printer", true},
      {"-oraw", false},
      {"--help", false},
      {"Till\nX", false},
      {std::string("Till\0X", 6), false},
      {"Till\x1B", false},
      {"Till\x7F", false},
  };
  for (const TNameCase& c : cases) EXPECT_EQ(AcceptablePrinterName(c.name), c.accepted) << c.name;
}

}  // namespace
