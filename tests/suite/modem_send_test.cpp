// SMS through a GSM modem, against a pseudo-terminal that plays the modem: the AT conversation per number,
// the counts, the log entry, which ports may be opened, and sends to one port taking turns.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "messaging_fixture.h"
#include "suite/services/messaging/messaging.h"
#include "suite/services/messaging/modem_port.h"
#include "suite/services/messaging/modem_send.h"
#include "suite/services/suite_text.h"
#include "support/fake_serial_device.h"

namespace {

// Short waits, so a test sends in a fraction of a second; the modem stand-in answers each command at once.
constexpr TModemTiming kQuick{.text_mode_wait_ms = 100, .number_wait_ms = 100, .message_wait_ms = 400,
                              .write_limit_ms = 3000, .attempt_limit_ms = 9000};

// Plays the modem on the device's other end: each command (up to and including its CR, or the text up to
// and including its Ctrl-Z) is recorded and answered with what the script returns for it.
class TModemPlayer {
 public:
  using TScript = std::function<std::string(const std::string& command)>;

  explicit TModemPlayer(TScript script) : script_(std::move(script)), thread_([this] { Play(); }) {}
  // Play looks at stop_ before each read, so the thread finishes the commands it already holds and
  // then ends. The join has to come before the members go, because the thread uses them and a
  // std::thread destroyed while joinable terminates the program.
  ~TModemPlayer() {
    stop_ = true;
    thread_.join();
  }
  const std::string& DevicePath() const { return device_.DevicePath(); }
  // Returns a copy made under the lock, because the player thread may be adding a command at the
  // same moment.
  std::vector<std::string> Commands() const {
    const std::lock_guard<std::mutex> hold(mutex_);
    return commands_;
  }

 private:
  // Bytes collect in pending because a read can stop in the middle of a command or bring several.
  // From "AT+CMGF=1\rAT" the inner loop takes "AT+CMGF=1\r" and leaves "AT" for the next read. A
  // CR inside a message text would also end a command here, so the texts sent through the player
  // have none.
  void Play() {
    std::string pending;
    while (!stop_) {
      pending += device_.Read(20);
      std::size_t end;
      while ((end = pending.find_first_of("\r\x1a")) != std::string::npos) {
        const std::string command = pending.substr(0, end + 1);
        pending.erase(0, end + 1);
        {
          // The command is recorded before it is answered, so a sender that has seen the answer
          // can count on finding the command in Commands(). The lock is released before the script
          // runs.
          const std::lock_guard<std::mutex> hold(mutex_);
          commands_.push_back(command);
        }
        const std::string answer = script_(command);
        // An empty answer means the modem stays silent, which is how a test plays one that never
        // responds.
        if (!answer.empty()) device_.Answer(answer);
      }
    }
  }

  TFakeSerialDevice device_;
  TScript script_;
  mutable std::mutex mutex_;
  std::vector<std::string> commands_;
  // Atomic because the destructor sets it on one thread while Play reads it on another.
  std::atomic<bool> stop_{false};
  // Must stay the last member: members are built in the order they are declared, and the thread
  // starts using the device, the script, the mutex and stop_ as soon as it exists.
  std::thread thread_;
};

// A modem that works: "OK" to text mode, the prompt to a number, the message reference to the text.
std::string WorkingModem(const std::string& command) {
  // The number command ends in CR and the text in Ctrl-Z, so the two tests tell them apart; what
  // remains is the text mode command. Play passes on the terminator too, so command is not empty
  // and back() is valid.
  if (command.rfind("AT+CMGS=", 0) == 0) return "\r\n> ";
  if (command.back() == '\x1a') return "\r\n+CMGS: 12\r\n\r\nOK\r\n";
  return "\r\nOK\r\n";
}

using ModemSendTest = MessagingTest;

TEST_F(ModemSendTest, SendsEachNumberInTurnAndCountsTheOnesTheModemTook) {
  // The network refuses the second number.
  TModemPlayer modem([](const std::string& command) {
    if (command == "AT+CMGS=\"+254733000000\"\r") return std::string("\r\nERROR\r\n");
    return WorkingModem(command);
  });
  // The request below names no port, so this stored one is used.
  SaveSettings({{"modemPort", modem.DevicePath()}});
  const TMessagingReply reply =
      SendSms(Manager(), {{"recipients", "0712345678, ,0733000000"}, {"message", "Hi O'Neil"}, {"channel", " Modem "}},
              kQuick);

  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, TJson({{"ok", true},
                               {"channel", "modem"},
                               {"sentCount", 1},
                               {"totalCount", 3},
                               {"message", "Sent 1 of 3 SMS through the GSM modem on " + modem.DevicePath() + "."}}));
  // The blank part causes no commands, yet it counts in the total of 3. Text mode is set again for
  // each number, and 0712345678 goes out as +254712345678. The refused number is still followed by
  // its text, which the player answers with a reference and OK; the earlier ERROR keeps it out of
  // the sent count all the same.
  EXPECT_EQ(modem.Commands(), (std::vector<std::string>{"AT+CMGF=1\r", "AT+CMGS=\"+254712345678\"\r",
                                                        "Hi O'Neil\x1a", "AT+CMGF=1\r",
                                                        "AT+CMGS=\"+254733000000\"\r", "Hi O'Neil\x1a"}));
  const TJson log = SmsLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["channel"], "GSM Modem (" + modem.DevicePath() + ")");
  // One accepted number is enough for "Sent"; the summary shows how many of the three went out.
  EXPECT_EQ(log[0]["status"], "Sent");
  EXPECT_EQ(log[0]["summary"], "1/3 message(s) sent through the modem");
  EXPECT_EQ(log[0]["recipients"], 3);
}

TEST_F(ModemSendTest, TheTextReachesTheModemAsWrittenExceptTheBytesThatWouldEndOrCancelIt) {
  TModemPlayer modem(WorkingModem);
  // The literal is split before "done" because a \x escape takes in every hex digit that follows,
  // and the d would become part of it.
  const std::string message = "It's \"Amy\"'s day \xE2\x80\x99 100% \x1a\x1b" "done";
  const TMessagingReply reply = SendSms(
      Manager(), {{"recipient", "0712345678"}, {"message", message}, {"channel", "modem"}, {"modemPort", modem.DevicePath()}},
      kQuick);
  EXPECT_EQ(reply.status, 200) << reply.body;
  const std::vector<std::string> commands = modem.Commands();
  // Three commands for one number are text mode, number and text. Had the Ctrl-Z in the message
  // got through, the player would have cut the text there and recorded a fourth.
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[2], "It's \"Amy\"'s day \xE2\x80\x99 100% done\x1a");
  // Quotes and line ends are kept; only Ctrl-Z, which ends the text, and ESC, which cancels it,
  // are dropped.
  EXPECT_EQ(ModemMessageText("a\x1a" "b\x1b" "c'\"\r\n"), "abc'\"\r\n");
}

TEST_F(ModemSendTest, NoNumberSentIs422AndNothingIsLogged) {
  struct TCase {
    const char* name;
    TModemPlayer::TScript script;
    const char* recipients;
  };
  // All three end in the same reply, though the cause differs. In the last case the modem works,
  // so the refusal comes from the recipients alone: two parts are blank and "abc" has no digits.
  const TCase cases[] = {
      {"the modem answers ERROR", [](const std::string&) { return std::string("\r\nERROR\r\n"); }, "0712345678,0733000000"},
      {"the modem never answers", [](const std::string&) { return std::string(); }, "0712345678"},
      {"no part holds a number", WorkingModem, " , ,abc"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TModemPlayer modem(c.script);
    const TMessagingReply reply = SendSms(
        Manager(), {{"recipients", c.recipients}, {"message", "Hi"}, {"channel", "modem"}, {"modemPort", modem.DevicePath()}},
        kQuick);
    EXPECT_EQ(reply.status, 422);
    EXPECT_EQ(reply.body, TJson({{"ok", false},
                                 {"error", "The GSM modem on " + modem.DevicePath() +
                                               " did not respond to AT+CMGS. Check SIM card & signal."}}));
  }
  // Covers all the cases at once: a send in which no number succeeded leaves no log entry.
  EXPECT_EQ(SmsLog(), TJson::array());
}

TEST_F(ModemSendTest, ThePortOfTheRequestWinsOverTheStoredOneAndTheStoredChannelCounts) {
  TModemPlayer stored(WorkingModem);
  TModemPlayer typed(WorkingModem);
  // Neither request below names a channel, so the stored "Modem" has to send them to the modem,
  // capital letter and all.
  SaveSettings({{"modemPort", stored.DevicePath()}, {"defaultSmsChannel", "Modem"}});

  EXPECT_EQ(SendSms(Manager(), {{"recipients", "0712345678"}, {"message", "a"}, {"modemPort", typed.DevicePath()}},
                    kQuick).status,
            200);
  // A blank port counts as none, so this send goes to the stored one.
  EXPECT_EQ(SendSms(Manager(), {{"recipients", "0712345678"}, {"message", "b"}, {"modemPort", "  "}}, kQuick).status,
            200);
  // Three commands are one whole conversation, so each modem took exactly one of the two messages.
  EXPECT_EQ(typed.Commands().size(), 3u);
  EXPECT_EQ(stored.Commands().size(), 3u);
  EXPECT_TRUE(Providers().Received().empty()) << "nothing went to MSpace";
}

TEST_F(ModemSendTest, OnlySerialDevicesAreOpened) {
  // With no port stored, the empty and blank ones have nothing to fall back on. Several others
  // start like a valid device and then climb out with "..", so matching the beginning of the path
  // is not enough. /dev/tty and /dev/tty1 are terminals of the machine itself, not serial lines.
  for (const char* port : {"", "   ", "COM3", "/etc/passwd", "/dev/sda", "/dev/tty", "/dev/tty1", "/dev/ttyUSB0/../sda",
                           "/dev/tty../sda", "/dev/pts/", "/dev/pts/3/..", "/dev/pts/../sda", "/dev/pts/x",
                           "/tmp/dev/ttyUSB0", "dev/ttyUSB0", "/dev/ttyUSB0 x"}) {
    SCOPED_TRACE(port);
    const TMessagingReply reply = SendSms(
        Manager(), {{"recipients", "0712345678"}, {"message", "Hi"}, {"channel", "modem"}, {"modemPort", port}}, kQuick);
    EXPECT_EQ(reply.status, 422);
    EXPECT_EQ(reply.body, TJson({{"ok", false}, {"error", kNoModemPort}}));
    EXPECT_TRUE(std::string(kNoModemPort).ends_with("Click Scan Connected Hardware Now."));
  }
  // These ask the path check directly, since a send would need the device to exist. A letter
  // follows "tty" in the accepted names, while a /dev/pts name is digits only.
  for (const char* port : {"/dev/ttyUSB0", "/dev/ttyACM12", "/dev/ttyS0", "/dev/ttyAMA0", "/dev/ttyXRUSB_1",
                           "/dev/pts/7"}) {
    EXPECT_TRUE(IsModemDevicePath(port)) << port;
  }
  // The check takes the path as it stands, so even a trailing space makes it fail.
  for (const char* port : {"/dev/tty1", "/dev/tty", "/dev/ttyUSB0/x", "/dev/pts/1a", "/dev/tty.x", "/dev/ttyS0 "}) {
    EXPECT_FALSE(IsModemDevicePath(port)) << port;
  }
  EXPECT_EQ(SmsLog(), TJson::array());
}

TEST_F(ModemSendTest, APortThatCannotBeOpenedSendsNothing) {
  // The path has a valid form, so it passes the path check and fails only when opened. The reply
  // is then the one for a silent modem, not kNoModemPort.
  const TMessagingReply reply = SendSms(
      Manager(), {{"recipients", "0712345678"}, {"message", "Hi"}, {"channel", "modem"}, {"modemPort", "/dev/pts/999999"}},
      kQuick);
  EXPECT_EQ(reply.status, 422);
  EXPECT_EQ(reply.body["error"], "The GSM modem on /dev/pts/999999 did not respond to AT+CMGS. Check SIM card & signal.");
}

// Two sends to one modem at once: the second waits for the first instead of finding the port busy, and their
// conversations do not interleave.
TEST_F(ModemSendTest, SendsToOnePortTakeTurns) {
  TModemPlayer modem(WorkingModem);
  auto send = [&](const char* text) {
    return SendSms(Manager(),
                   {{"recipients", "0712345678"}, {"message", text}, {"channel", "modem"}, {"modemPort", modem.DevicePath()}},
                   kQuick)
        .status;
  };
  int first = 0;
  int second = 0;
  // Either thread may get the port first, so the checks below accept both orders. Each status is
  // written by one thread and read only after the join.
  std::thread other([&] { second = send("second"); });
  first = send("first");
  other.join();
  EXPECT_EQ(first, 200);
  EXPECT_EQ(second, 200);
  const std::vector<std::string> commands = modem.Commands();
  ASSERT_EQ(commands.size(), 6u);
  // Each conversation is three commands, so they start at 0 and 3. If the two were mixed, a text
  // mode command could turn up where a number or a text belongs.
  for (std::size_t start : {0u, 3u}) {
    EXPECT_EQ(commands[start], "AT+CMGF=1\r");
    EXPECT_EQ(commands[start + 1], "AT+CMGS=\"+254712345678\"\r");
    EXPECT_TRUE(commands[start + 2] == "first\x1a" || commands[start + 2] == "second\x1a") << commands[start + 2];
  }
  // Both texts arrived, rather than one of them twice.
  EXPECT_NE(commands[2], commands[5]);
}

TEST(ModemNumbers, NormalisedNumbersCanNeverEndTheAtCommand) {
  // The second number would close the quoted argument and add a command of its own if its
  // characters were kept. The last literal is split so that its digits do not join the \x escape.
  for (const char* typed : {"07\"12\r\n345678", "+254 712\"; AT+CFUN=0\r", "'0712345678'", "\x1a" "0712345678"}) {
    const std::string number = NormalizePhone(typed);
    // Finding nothing outside plus and digits means no quote, CR or Ctrl-Z is left; an empty
    // result would pass as well.
    EXPECT_EQ(number.find_first_not_of("+0123456789"), std::string::npos) << number;
  }
}

}  // namespace
