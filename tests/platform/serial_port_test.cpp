/*
 * Drives TSerialPort against a fake serial device: bytes must pass unchanged in both directions, a
 * second opener is refused until the first closes, and paths that are no serial device fail with
 * an error text.
 */
#include "platform/serial_port.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/fake_serial_device.h"
#include "support/temp_dir.h"

TEST(SerialPortTest, BytesPassUnchangedBothWays) {
  TFakeSerialDevice modem;
  TSerialPort port;
  std::string error;
  ASSERT_TRUE(port.Open(modem.DevicePath(), error)) << error;

  // A carriage return and the Ctrl-Z that ends a text message must not be translated by the line settings.
  const std::string command = std::string("AT+CMGS=\"0712\"\r") + "it's\x1a";
  ASSERT_TRUE(port.Write(command, 3000));
  EXPECT_EQ(modem.Read(3000), command);

  EXPECT_EQ(port.ReadAvailable(), "");  // nothing sent yet: answers at once, empty
  modem.Answer("\r\nOK\r\n");
  std::string answer;
  // The answer may arrive in pieces, so they are collected until all six bytes are there, for at
  // most about one second (100 rounds of 10 ms).
  for (int i = 0; i < 100 && answer.size() < 6; ++i) {
    answer += port.ReadAvailable();
    if (answer.size() < 6) usleep(10'000);
  }
  EXPECT_EQ(answer, "\r\nOK\r\n");
}

TEST(SerialPortTest, ASecondSenderFindsThePortBusyUntilTheFirstCloses) {
  TFakeSerialDevice modem;
  TSerialPort first;
  TSerialPort second;
  std::string error;
  ASSERT_TRUE(first.Open(modem.DevicePath(), error)) << error;
  EXPECT_FALSE(second.Open(modem.DevicePath(), error));
  EXPECT_EQ(error, "busy");
  first.Close();
  EXPECT_TRUE(second.Open(modem.DevicePath(), error)) << error;
}

TEST(SerialPortTest, RefusesWhatIsNotASerialDevice) {
  TTempDir dir;
  const std::filesystem::path plain_file = dir.Path() / "not-a-tty";
  std::ofstream(plain_file) << "x";
  // One path exists but is no terminal, the other does not exist. Both must leave the port closed
  // and unable to write.
  for (const std::string& device : {plain_file.string(), (dir.Path() / "missing").string()}) {
    TSerialPort port;
    std::string error;
    EXPECT_FALSE(port.Open(device, error)) << device;
    EXPECT_FALSE(error.empty()) << device;
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Write("AT\r", 100));
  }
}
