// The 42-column layout rules of the thermal receipt: centring, label/value lines and word wrapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/receipt_formatter.h"

namespace {

using F = TReceiptFormatter;

const std::string kEmDash = "\xE2\x80\x94";

TEST(CenterLine, PadsOnTheLeftOnlyAndCutsAtFortyTwo) {
  struct Case {
    std::string text;
    std::string line;
  };
  const Case cases[] = {
      {"0123456789", std::string(16, ' ') + "0123456789"},
      {std::string(41, 'a'), std::string(41, 'a')},  // (42 - 41) div 2 = 0
      {std::string(40, 'a'), " " + std::string(40, 'a')},
      {std::string(42, 'b'), std::string(42, 'b')},
      {std::string(45, 'c'), std::string(42, 'c')},
      {"   PIN: P051   ", std::string(16, ' ') + "PIN: P051"},
      {"", std::string(21, ' ')},
      // A dash is one column, not three bytes.
      {"Renew " + kEmDash + " Now", std::string(15, ' ') + "Renew " + kEmDash + " Now"},
      {std::string(41, 'd') + kEmDash + "e", std::string(41, 'd') + kEmDash},
  };
  for (const Case& c : cases) EXPECT_EQ(F::CenterLine(c.text), c.line) << "'" << c.text << "'";
}

TEST(KeyValueLine, KeepsValueUpTo22AndLabelAtLeastFour) {
  struct Case {
    std::string label;
    std::string value;
    std::string line;
  };
  const Case cases[] = {
      {"Receipt No:", "GF-PAY-007", "Receipt No:" + std::string(21, ' ') + "GF-PAY-007"},
      {"  Member:  ", "  Amina  ", "Member:" + std::string(30, ' ') + "Amina"},
      // The value is cut to 22; a 22-character value leaves the label 19.
      {"Member:", "Abcdefghijklmnopqrstuvwxyz", "Member:" + std::string(13, ' ') + "Abcdefghijklmnopqrstuv"},
      {"A Very Long Label Text Here", std::string(22, 'v'), "A Very Long Label T " + std::string(22, 'v')},
      {"Paybill / Till:", "247247 / ", "Paybill / Till:" + std::string(19, ' ') + "247247 /"},
      {"Empty:", "", "Empty:" + std::string(36, ' ')},
      {std::string(50, 'L'), "", std::string(41, 'L') + " "},
      {"Item:", "Caf\xC3\xA9 Latte " + kEmDash + " Large",
       "Item:" + std::string(19, ' ') + "Caf\xC3\xA9 Latte " + kEmDash + " Large"},
  };
  for (const Case& c : cases) {
    const std::string line = F::KeyValueLine(c.label, c.value);
    EXPECT_EQ(line, c.line) << "'" << c.label << "' / '" << c.value << "'";
  }
}

TEST(WrapLines, BreaksAtTheLastSpaceFromColumn42DownTo13) {
  struct Case {
    std::string text;
    bool centered;
    std::vector<std::string> lines;
  };
  const std::string word100(100, 'X');
  const Case cases[] = {
      // No space from column 13 on: hard cuts of 42, 42 and the rest; only the first keeps "Item: ".
      {"Item: " + word100, false, {"Item: " + std::string(36, 'X'), std::string(42, 'X'), std::string(22, 'X')}},
      {"Stay Strong, Stay Consistent " + kEmDash + " Renew On Time via M-Pesa!",
       true,
       {" Stay Strong, Stay Consistent " + kEmDash + " Renew On", std::string(13, ' ') + "Time via M-Pesa!"}},
      // A space at column 12 would leave a stub: the line is cut inside the word at 42 instead.
      {"abcdefghijk " + std::string(40, 'X'), false, {"abcdefghijk " + std::string(30, 'X'), std::string(10, 'X')}},
      {"abcdefghijkl " + std::string(40, 'X'), false, {"abcdefghijkl", std::string(40, 'X')}},
      // The space at column 43 is past the line; the one at column 42 is taken.
      {std::string(41, 'a') + " " + "bbb", false, {std::string(41, 'a'), "bbb"}},
      {std::string(42, 'a') + " " + "bbb", false, {std::string(42, 'a'), "bbb"}},
      {"Short line", false, {"Short line"}},
      {"   ", true, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"kept"};
    F::WrapLines(lines, c.text, c.centered);
    std::vector<std::string> expected = {"kept"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(lines, expected) << "'" << c.text << "'";
  }
}

}  // namespace
