// The hardware routes over HTTP against the real server, with stand-in lp and lpstat on PATH.
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/text.h"
#include "fake_printer_tools.h"
#include "suite/services/zevaro_manager.h"
#include "suite_server_fixture.h"

namespace {

constexpr const char* kPrint = "/api/zevaro/hardware/print";
constexpr const char* kCashDrawer = "/api/zevaro/hardware/cash-drawer";

// Builds the body of a 422 answer. The tests compare it as text, so the order of ok and error and
// the exact wording both count.
std::string NotDispatched(const std::string& reason) {
  return TJson{{"ok", false},
               {"error", "Printer spooler could not dispatch job (" + reason +
                             "). Check that a printer is connected and online."}}
      .dump();
}

class HardwareRoutesTest : public SuiteServerTest {
 protected:
  std::string TestTitle() { return Manager().AppName() + " — Hardware Printer Test"; }

  // The one lp run of the test.
  TFakePrinterRun OnlyLpRun() {
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. Without a run
    // an empty one is returned, so front() is not called on an empty vector.
    const std::vector<TFakePrinterRun> runs = tools_.Runs("lp");
    EXPECT_EQ(runs.size(), 1u);
    return runs.empty() ? TFakePrinterRun{} : runs.front();
  }

  std::vector<std::string> SpoolFilesLeft() {
    std::vector<std::string> left;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Manager().UpdatesFolder(), ignored)) {
      if (entry.path().filename().string().rfind("print_", 0) == 0) left.push_back(entry.path().string());
    }
    return left;
  }

  TFakePrinterTools tools_;
};

TEST_F(HardwareRoutesTest, AScanAnswersByGetAndPostAndTheInfoDocumentShowsIt) {
  tools_.SetLpstat(0,
                   "system default destination: Till\n"
                   "printer Till is idle.  enabled since Mon 03 Jun 2024 09:14:02 AM EAT\n"
                   "device for Till: usb://EPSON/TM-T20II\n");
  // The info document is fetched after each scan, so both methods must store their result as well
  // as return it.
  for (const char* method : {"GET", "POST"}) {
    const TCallReply reply = Call(method, "/api/zevaro/hardware/scan");
    ASSERT_EQ(reply.status, 200) << method;
    EXPECT_EQ(reply.body.find('\n'), std::string::npos) << "single-line JSON";
    const TJson scan = reply.Json();
    EXPECT_EQ(scan["ok"], true);
    EXPECT_EQ(scan["printers"].dump(),
              R"([{"name":"Till","port":"usb://EPSON/TM-T20II","isDefault":true,"status":"Ready"}])");
    EXPECT_TRUE(scan["modems"].is_array());
    EXPECT_EQ(Call("GET", "/api/zevaro/info").Json()["hardware"], scan) << method;
  }
}

TEST_F(HardwareRoutesTest, TextIsSpooledWithCrLfLinesToTheNamedPrinterUnderTheTitle) {
  // The blanks round the name and title are trimmed, while the apostrophe in the name reaches lp
  // as it is.
  const TJson answer = Post(kPrint, {{"printerName", "  Reception's_TM20 "},
                                     {"title", " Receipt R-000123 "},
                                     {"content", "  GRAND TOTAL  1,500.00\nThank you!\n\n"}});
  EXPECT_EQ(answer.dump(), R"({"ok":true,"message":"Sent print job cleanly to Reception's_TM20."})");

  const TFakePrinterRun run = OnlyLpRun();
  // Five arguments: -d and the printer, -t and the title, then the path of the spool file.
  ASSERT_EQ(run.arguments.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(run.arguments.begin(), run.arguments.begin() + 4),
            (std::vector<std::string>{"-d", "Reception's_TM20", "-t", "Receipt R-000123"}));
  const std::filesystem::path spool = run.arguments[4];
  EXPECT_EQ(spool.parent_path(), Manager().UpdatesFolder());
  EXPECT_TRUE(std::regex_match(spool.filename().string(), std::regex(R"(print_\d+\.txt)"))) << spool;
  // The two leading blanks stay, the line feed between the lines becomes CR LF, and the two
  // closing line feeds shrink to one CR LF. The text comes from the fake lp's record, since the
  // file itself must be gone by now.
  EXPECT_EQ(run.spooled, "  GRAND TOTAL  1,500.00\r\nThank you!\r\n");
  EXPECT_TRUE(SpoolFilesLeft().empty());
}

// A receipt's heading is centred with leading blanks: they stay, and only blank lines and trailing blanks go.
TEST_F(HardwareRoutesTest, TheFirstLinesIndentationIsKeptAndBlankLinesAtTheEndsDropped) {
  // Two blank lines go from the front, the eight blanks before ZEVARO stay, and after 001 the two
  // blanks and the blank lines give way to one CR LF.
  Post(kPrint, {{"content", "\r\n \r\n        ZEVARO FIT\r\nReceipt No:  GF-PAY-001  \r\n\r\n  "}});
  EXPECT_EQ(OnlyLpRun().spooled, "        ZEVARO FIT\r\nReceipt No:  GF-PAY-001\r\n");
}

TEST_F(HardwareRoutesTest, WithoutANameTheStoredDefaultPrinterAndThenTheSystemDefaultAreUsed) {
  Post("/api/zevaro/integrations", {{"defaultPrinter", "Office_Laser"}});
  // No printerName is sent, so the name saved just before must appear both in the message and
  // after -d.
  EXPECT_EQ(Post(kPrint, {{"content", "x"}})["message"], "Sent print job cleanly to Office_Laser.");
  EXPECT_EQ(OnlyLpRun().arguments[1], "Office_Laser");
}

TEST_F(HardwareRoutesTest, WithNoPrinterAnywhereLpChoosesTheSystemDefault) {
  EXPECT_EQ(Post(kPrint, {{"content", "x"}})["message"], "Sent print job cleanly to System Default Printer.");
  const TFakePrinterRun run = OnlyLpRun();
  // There is no -d pair here: only -t, the title and the spool path, which leaves the choice of
  // queue to lp.
  ASSERT_EQ(run.arguments.size(), 3u);
  EXPECT_EQ(run.arguments[0], "-t");
  EXPECT_EQ(run.arguments[1], TestTitle());
}

TEST_F(HardwareRoutesTest, EmptyOrBlankContentPrintsTheTestPage) {
  // A missing, an empty and a whitespace-only content count as the same, so three runs with a test
  // page are expected.
  for (const TJson& body : {TJson::object(), TJson{{"content", ""}}, TJson{{"content", " \r\n\t "}}}) {
    Post(kPrint, body);
  }
  const std::vector<TFakePrinterRun> runs = tools_.Runs("lp");
  ASSERT_EQ(runs.size(), 3u);
  const std::string rule(40, '=');
  for (const TFakePrinterRun& run : runs) {
    ASSERT_TRUE(run.spooled.has_value());
    const std::string& page = *run.spooled;
    EXPECT_EQ(run.arguments[1], TestTitle());
    // Compares the start of the page only and ends at the Timestamp label, since the time after it
    // changes from run to run.
    EXPECT_EQ(page.rfind(rule + "\r\n  " + AsciiUpper(Manager().AppName()) + "\r\n  " + TestTitle() + "\r\n" + rule +
                             "\r\nWorkstation : " + Manager().MachineId() + "\r\nTimestamp   : ",
                         0),
              0u)
        << page;
    EXPECT_NE(page.find("\r\nPrinter     : System Default\r\n"), std::string::npos) << page;
    EXPECT_TRUE(page.ends_with("Powered by Zevaro Code Solutions\r\nhttps://zevarocode.com\r\n" + rule + "\r\n\r\n"))
        << "the page ends in an empty line: " << page;
  }
  EXPECT_TRUE(SpoolFilesLeft().empty());
}

TEST_F(HardwareRoutesTest, AFailedPrintAnswersLpsMessageOrNoActiveQueueAndLeavesNoSpoolFile) {
  tools_.SetLp(1, "lp: The printer or class does not exist.\n");
  TCallReply reply = Call("POST", kPrint, TJson{{"printerName", "Nowhere"}, {"content", "x"}}.dump());
  EXPECT_EQ(reply.status, 422);
  EXPECT_EQ(reply.body, NotDispatched("lp: The printer or class does not exist."));
  // Read before the next job, because OnlyLpRun expects a single run and runs add up within a
  // test.
  EXPECT_EQ(OnlyLpRun().spooled, "x\r\n") << "lp was given the job";
  EXPECT_TRUE(SpoolFilesLeft().empty());

  // A failure without any text from lp falls back to the general message, as does an lp that
  // cannot be found, further down.
  tools_.SetLp(1, "");
  reply = Call("POST", kCashDrawer, "{}");
  EXPECT_EQ(reply.status, 422);
  EXPECT_EQ(reply.body, NotDispatched("No active printer queue"));

  tools_.Remove("lp");
  reply = Call("POST", kPrint, "{}");
  EXPECT_EQ(reply.status, 422);
  EXPECT_EQ(reply.body, NotDispatched("No active printer queue"));
  EXPECT_TRUE(SpoolFilesLeft().empty());
}

TEST_F(HardwareRoutesTest, TheCashDrawerGetsExactlyThePulseBytesAsARawJob) {
  const TJson answer = Post(kCashDrawer, {{"printerName", "Receipt_TM20"}});
  EXPECT_EQ(answer.dump(), R"({"ok":true,"message":"Sent print job cleanly to Receipt_TM20."})");
  const TFakePrinterRun run = OnlyLpRun();
  ASSERT_EQ(run.arguments.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(run.arguments.begin(), run.arguments.begin() + 6),
            (std::vector<std::string>{"-d", "Receipt_TM20", "-t", TestTitle(), "-o", "raw"}));
  // The explicit length of 6 keeps the zero bytes; built from the literal alone, the string would
  // end after two bytes. No line ending is added to a raw job.
  EXPECT_EQ(run.spooled, std::string("\x1B\x70\x00\x19\xFA\x00", 6));
  EXPECT_TRUE(SpoolFilesLeft().empty());
}

TEST_F(HardwareRoutesTest, APrinterNameLikeAnOptionOrWithControlCharactersIsRefusedBeforeSpooling) {
  const std::string refused = NotDispatched("Unknown printer");
  // Both routes share the rule. A leading dash could be taken by lp for an option, and the line
  // feed sits inside the name, where trimming does not reach it.
  for (const char* route : {kPrint, kCashDrawer}) {
    for (const std::string& name : {std::string("-oraw"), std::string("--help"), std::string("Till\nX")}) {
      const TCallReply reply = Call("POST", route, TJson{{"printerName", name}, {"content", "x"}}.dump());
      EXPECT_EQ(reply.status, 422) << route << " " << name;
      EXPECT_EQ(reply.body, refused) << route << " " << name;
    }
  }
  // A stored default printer is held to the same rule.
  Post("/api/zevaro/integrations", {{"defaultPrinter", "-h evil.example"}});
  EXPECT_EQ(Call("POST", kPrint, "{}").body, refused);
  // Covers the seven requests above: two routes with three names each, and the one with the stored
  // name.
  EXPECT_TRUE(tools_.Runs("lp").empty());
  EXPECT_TRUE(SpoolFilesLeft().empty());
}

}  // namespace
