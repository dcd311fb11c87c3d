// The hardware scan: lpstat's listing of the printer queues, the AT probe of GSM modems (played by
// pseudo-terminals), and the scan document kept in the manager.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "fake_printer_tools.h"
#include "platform/serial_port.h"
#include "suite/services/hardware/hardware_scan.h"
#include "suite/services/hardware/modem_probe.h"
#include "suite/services/hardware/printer_queues.h"
#include "suite/services/zevaro_manager.h"
#include "support/fake_serial_device.h"
#include "support/temp_dir.h"

namespace {

// What `lpstat -d -p -v` prints in the C locale for a desk with an office printer and a receipt printer
// that has been disabled.
constexpr const char* kTwoQueues =
    "system default destination: Receipt_TM20\n"
    "printer Office_Laser is idle.  enabled since Mon 03 Jun 2024 09:14:02 AM EAT\n"
    "printer Receipt_TM20 disabled since Mon 03 Jun 2024 10:02:41 AM EAT -\n"
    "\treason unknown\n"
    "device for Office_Laser: ipp://192.168.1.40/ipp/print\n"
    "device for Receipt_TM20: usb://EPSON/TM-T20II?serial=583834470012\n";

struct TQueueCase {
  const char* label;
  const char* output;
  std::vector<std::string> names;
};

// The texts lpstat prints for a missing default or a stopped scheduler must not be taken for
// queues, even when repeated.
TEST(PrinterQueuesTest, ListingsWithoutQueuesGiveNone) {
  const TQueueCase cases[] = {
      {"nothing printed", "", {}},
      {"no printers", "no system default destination\nlpstat: No destinations added.\n", {}},
      {"scheduler down", "lpstat: Scheduler is not running.\n", {}},
      {"scheduler down, every option",
       "lpstat: Scheduler is not running.\nlpstat: Scheduler is not running.\nlpstat: Scheduler is not running.\n",
       {}},
  };
  for (const TQueueCase& c : cases) EXPECT_TRUE(ParsePrinterQueues(c.output).empty()) << c.label;
}

TEST(PrinterQueuesTest, QueuesComeWithTheirDeviceTheDefaultAndWhetherTheyAreDisabled) {
  const std::vector<TPrinterQueue> queues = ParsePrinterQueues(kTwoQueues);
  ASSERT_EQ(queues.size(), 2u);
  EXPECT_EQ(queues[0].name, "Office_Laser");
  EXPECT_EQ(queues[0].port, "ipp://192.168.1.40/ipp/print");
  EXPECT_FALSE(queues[0].is_default);
  EXPECT_FALSE(queues[0].disabled);
  EXPECT_EQ(queues[1].name, "Receipt_TM20");
  EXPECT_EQ(queues[1].port, "usb://EPSON/TM-T20II?serial=583834470012");
  EXPECT_TRUE(queues[1].is_default);
  EXPECT_TRUE(queues[1].disabled);
}

TEST(PrinterQueuesTest, AQueueBusyPrintingOrWithoutADeviceLineOrDefaultStillCounts) {
  const std::vector<TPrinterQueue> queues = ParsePrinterQueues(
      "no system default destination\r\n"
      "printer Kitchen now printing Kitchen-17.  enabled since Tue 04 Jun 2024 07:00:00 AM EAT\r\n"
      "printer Bar is idle.  enabled since Tue 04 Jun 2024 07:00:00 AM EAT\r\n"
      "device for Bar: socket://10.0.0.9:9100\r\n");
  ASSERT_EQ(queues.size(), 2u);
  EXPECT_EQ(queues[0].name, "Kitchen");
  // Stands in for the port of a queue that has no device line; Bar, which has one, keeps its
  // address without the CR of the line end.
  EXPECT_EQ(queues[0].port, "USB/Spooler");
  EXPECT_FALSE(queues[0].disabled);
  EXPECT_EQ(queues[1].port, "socket://10.0.0.9:9100");
  EXPECT_FALSE(queues[0].is_default || queues[1].is_default);
}

struct TAnswerCase {
  const char* label;
  const char* answer;
  const char* expected;
};

// A run of 14 digits gives nothing, and the echo, prefix or quotes around the 15 digits are passed
// over.
TEST(ModemAnswersTest, TheImeiIsTheFirstRunOfFifteenDigits) {
  const TAnswerCase cases[] = {
      {"plain", "\r\n867856030123456\r\n\r\nOK\r\n", "867856030123456"},
      {"echoed", "AT+CGSN\r\r\n867856030123456\r\n\r\nOK\r\n", "867856030123456"},
      {"with a prefix", "+CGSN: \"356938035643809\"\r\nOK\r\n", "356938035643809"},
      {"too short", "\r\n12345678901234\r\nOK\r\n", ""},
      {"error", "\r\nERROR\r\n", ""},
      {"nothing", "", ""},
  };
  for (const TAnswerCase& c : cases) EXPECT_EQ(ImeiFromAnswer(c.answer), c.expected) << c.label;
}

// What the port sends back may begin with the command itself: an echoed AT+GMM followed by E3372
// must give E3372. An error line counts as a status, so it leaves an empty model.
TEST(ModemAnswersTest, TheModelIsWhatIsLeftBesideTheEchoAndTheStatus) {
  const TAnswerCase cases[] = {
      {"plain", "\r\nSIM800 R14.18\r\n\r\nOK\r\n", "SIM800 R14.18"},
      {"echoed", "AT+GMM\r\r\nE3372\r\n\r\nOK\r\n", "E3372"},
      // Only the status line goes, not the letters "OK" inside a name.
      {"OK inside the name", "\r\nNOKIA 6310i\r\n\r\nOK\r\n", "NOKIA 6310i"},
      {"error", "\r\n+CME ERROR: 4\r\n", ""},
      {"only the status", "\r\nOK\r\n", ""},
      {"nothing", "", ""},
  };
  for (const TAnswerCase& c : cases) EXPECT_EQ(ModelFromAnswer(c.answer), c.expected) << c.label;
}

// Plays a modem on a pseudo-terminal: answers each command as it arrives and keeps what was sent.
class TModemPlayer {
 public:
  // An empty answer makes the player keep silent on that command.
  TModemPlayer(std::string model_answer, std::string imei_answer)
      : model_answer_(std::move(model_answer)), imei_answer_(std::move(imei_answer)), thread_([this] { Play(); }) {}
  ~TModemPlayer() {
    // Play() ends once its current Read returns and it sees the flag; the join must come before
    // the members it uses are destroyed.
    stop_ = true;
    thread_.join();
  }
  const std::string& DevicePath() const { return device_.DevicePath(); }
  std::string Received() {
    const std::lock_guard<std::mutex> hold(mutex_);
    return received_;
  }

 private:
  // Runs on thread_. A command may arrive in pieces, so bytes gather in pending until a CR LF
  // completes one: "AT+G" waits for "MM" and the line end. One read may also bring several
  // commands, which the inner loop takes in turn.
  void Play() {
    std::string pending;
    while (!stop_) {
      const std::string bytes = device_.Read(20);
      if (bytes.empty()) continue;
      {
        // The test's thread reads received_ too, hence the lock; pending is local to this thread
        // and needs none.
        const std::lock_guard<std::mutex> hold(mutex_);
        received_ += bytes;
      }
      pending += bytes;
      for (;;) {
        const std::size_t end = pending.find("\r\n");
        if (end == std::string::npos) break;
        const std::string command = pending.substr(0, end);
        pending.erase(0, end + 2);
        if (command == "AT+GMM" && !model_answer_.empty()) device_.Answer(model_answer_);
        if (command == "AT+CGSN" && !imei_answer_.empty()) device_.Answer(imei_answer_);
      }
    }
  }

  TFakeSerialDevice device_;
  std::string model_answer_;
  std::string imei_answer_;
  std::mutex mutex_;
  std::string received_;
  std::atomic<bool> stop_{false};
  // Declared last, so the thread starts after the members Play() uses are built.
  std::thread thread_;
};

class HardwareScanTest : public ::testing::Test {
 protected:
  TFakePrinterTools tools_;
  TTempDir dir_;
  TZevaroManager manager_{"zevaro-gym-fit", "Zevaro Fit: Gym & Club", dir_.Path().string(), 19027};

  std::string StoredScan() {
    const std::lock_guard<std::recursive_mutex> hold(manager_.Lock());
    return manager_.HardwareJson;
  }
};

TEST_F(HardwareScanTest, NoPrintersAndNoDevicesGiveEmptyListsThatAreKept) {
  // lpstat exits with 1 here, and the scan still reports ok: having no queue is a result, not a
  // failure.
  tools_.SetLpstat(1, "no system default destination\nlpstat: No destinations added.\n");
  const TJson scan = ScanHardware(manager_, {});
  // Listed in the order the document holds them, since the vector comparison checks order as well
  // as names.
  std::vector<std::string> keys;
  for (const auto& [key, value] : scan.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"ok", "scannedAt", "printers", "modems"}));
  EXPECT_EQ(scan["ok"], true);
  EXPECT_TRUE(std::regex_match(scan["scannedAt"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
  EXPECT_EQ(scan["printers"], TJson::array());
  EXPECT_EQ(scan["modems"], TJson::array());
  EXPECT_EQ(StoredScan(), scan.dump());

  const std::vector<TFakePrinterRun> runs = tools_.Runs("lpstat");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].arguments, (std::vector<std::string>{"-d", "-p", "-v"}));
  EXPECT_EQ(runs[0].lc_all, "C") << "the lines are parsed in their English wording";
}

TEST_F(HardwareScanTest, WithoutLpstatTheScanStillAnswersAndIsKept) {
  // A machine without the tool gets the same empty list as one without printers, and the scan is
  // still stored.
  tools_.Remove("lpstat");
  const TJson scan = ScanHardware(manager_, {});
  EXPECT_EQ(scan["ok"], true);
  EXPECT_EQ(scan["printers"], TJson::array());
  EXPECT_EQ(StoredScan(), scan.dump());
}

TEST_F(HardwareScanTest, PrintersAreListedWithTheirMembersInOrder) {
  tools_.SetLpstat(0, kTwoQueues);
  const TJson scan = ScanHardware(manager_, {});
  // Comparing the dump rather than the values also fixes the member order. The disabled queue
  // comes out as Offline, the idle one as Ready.
  EXPECT_EQ(scan["printers"].dump(),
            R"([{"name":"Office_Laser","port":"ipp://192.168.1.40/ipp/print","isDefault":false,"status":"Ready"},)"
            R"({"name":"Receipt_TM20","port":"usb://EPSON/TM-T20II?serial=583834470012","isDefault":true,)"
            R"("status":"Offline"}])");
}

TEST_F(HardwareScanTest, EachDeviceThatOpensIsListedWithWhatItAnswered) {
  // Four kinds of port: one with full answers, one that refuses both commands, one that stays
  // silent and one path that does not exist. The missing path cannot be opened and gets no entry;
  // the others keep the order they were passed in.
  TModemPlayer answering("\r\nSIM800 R14.18\r\n\r\nOK\r\n", "\r\n867856030123456\r\n\r\nOK\r\n");
  TModemPlayer refusing("\r\nERROR\r\n", "\r\nERROR\r\n");
  TModemPlayer silent("", "");
  const std::string missing = (dir_.Path() / "ttyUSB9").string();

  const TJson scan =
      ScanHardware(manager_, {answering.DevicePath(), refusing.DevicePath(), missing, silent.DevicePath()});

  // Without a model the name is made from the port, and a missing IMEI stays an empty string;
  // opening is enough for Ready.
  const TJson expected = {
      {{"model", "SIM800 R14.18"}, {"port", answering.DevicePath()}, {"imei", "867856030123456"}, {"status", "Ready"}},
      {{"model", "Serial / USB GSM Modem (" + refusing.DevicePath() + ")"},
       {"port", refusing.DevicePath()},
       {"imei", ""},
       {"status", "Ready"}},
      {{"model", "Serial / USB GSM Modem (" + silent.DevicePath() + ")"},
       {"port", silent.DevicePath()},
       {"imei", ""},
       {"status", "Ready"}},
  };
  EXPECT_EQ(scan["modems"], expected);
  EXPECT_EQ(answering.Received(), "AT+GMM\r\nAT+CGSN\r\n");
  // No answer to the first command does not keep the second from being sent.
  EXPECT_EQ(silent.Received(), "AT+GMM\r\nAT+CGSN\r\n");
  EXPECT_EQ(StoredScan(), scan.dump());
}

TEST_F(HardwareScanTest, ADeviceAnotherSenderHoldsIsSkippedUntouched) {
  TModemPlayer modem("\r\nE3372\r\n\r\nOK\r\n", "\r\n867856030123456\r\n\r\nOK\r\n");
  // Stays open until the end of the test, so the scan finds the device taken.
  TSerialPort sender;
  std::string error;
  ASSERT_TRUE(sender.Open(modem.DevicePath(), error)) << error;

  EXPECT_EQ(ScanHardware(manager_, {modem.DevicePath()})["modems"], TJson::array());
  // Beyond being left out of the list, the device must not have been sent a single byte, which
  // could mix with the sender's own commands.
  EXPECT_EQ(modem.Received(), "");
}

}  // namespace
