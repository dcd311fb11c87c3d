// The check-in badge: it must scan back to exactly the code, fit the 102-unit box with its quiet zone,
// and keep the card's wrapper element.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "badge_reader.h"
#include "documents/receipt_formatter.h"
#include "text_search.h"

namespace {

// Compared byte for byte, so a change in attribute order, spacing or a colour in the badge's
// opening tag fails the wrapper test even when the badge still scans.
const std::string kWrapperOpen =
    R"(<svg width="102" height="102" viewBox="0 0 102 102" xmlns="http://www.w3.org/2000/svg" )"
    R"(style="display:block;margin:0 auto;background:#ffffff;border:1px solid #cbd5e1;border-radius:6px">)";

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(QrSvg, ScansBackToExactlyTheCode) {
  const std::string codes[] = {
      "QR-GF-1001",
      "QR-WALK-IN",
      "GF-PAY-007",
      "qr-gf-1001 lower case, spaces & punctuation!",
      "QR-" + Repeat("AbCdEfGh123-", 10),  // 123 characters, a much larger symbol
      Repeat("GF-PAY-0123456789-", 60),    // 1080 characters: more modules than the box has units
  };
  for (const std::string& code : codes) {
    const std::string svg = TReceiptFormatter::QrSvg(code);
    // Each code makes the full round trip: QrSvg draws it, ParseBadge turns the markup back into
    // rectangles, and DecodeBadge must return a list with this one code, so a second or a missing
    // result fails as well.
    const TBadgeDrawing drawing = ParseBadge(svg);
    ASSERT_FALSE(drawing.rects.empty()) << code;
    EXPECT_EQ(CountOf(svg, "<rect "), drawing.rects.size()) << "every module is a dark #0f172a rectangle";
    EXPECT_EQ(DecodeBadge(drawing), std::vector<std::string>{code});
  }
}

TEST(QrSvg, KeepsTheCardWrapper) {
  for (const std::string code : {"QR-GF-1001", ""}) {
    const std::string svg = TReceiptFormatter::QrSvg(code);
    EXPECT_EQ(svg.substr(0, kWrapperOpen.size()), kWrapperOpen) << code;
    EXPECT_TRUE(svg.ends_with("</svg>")) << code;
  }
  // Nothing to encode: a blank badge box, no modules.
  EXPECT_EQ(TReceiptFormatter::QrSvg(""), kWrapperOpen + "</svg>");
}

TEST(QrSvg, DrawsWholeUnitModulesInsideAFourModuleQuietZone) {
  // The 1080-character code of the scan test is absent here: with more modules than the box has
  // units, its modules cannot each be a whole unit wide.
  const std::string codes[] = {"QR-GF-1001", "GF-PAY-007", "QR-" + Repeat("AbCdEfGh123-", 10)};
  for (const std::string& code : codes) {
    const TBadgeDrawing drawing = ParseBadge(TReceiptFormatter::QrSvg(code));
    ASSERT_EQ(drawing.view_size, 102) << code;
    // The extremes start at the far side of the box so that the first rectangle replaces them.
    // Only heights feed the module size, so a rectangle spanning several modules sideways does not
    // disturb it.
    double module = 102;
    double left = 102, top = 102, right = 0, bottom = 0;
    for (const TBadgeRect& rect : drawing.rects) {
      for (double value : {rect.x, rect.y, rect.width, rect.height}) {
        EXPECT_EQ(value, static_cast<int>(value)) << code << ": modules on whole units keep crisp edges";
      }
      module = std::min(module, rect.height);
      left = std::min(left, rect.x);
      top = std::min(top, rect.y);
      right = std::max(right, rect.x + rect.width);
      bottom = std::max(bottom, rect.y + rect.height);
    }
    EXPECT_GE(module, 1) << code;
    // The smaller of left and top covers both edges at once. With modules of 2 units, the drawing
    // has to stay between 8 and 94 in both directions.
    EXPECT_GE(std::min(left, top), 4 * module) << code;
    EXPECT_LE(std::max(right, bottom), 102 - 4 * module) << code;
  }
}

TEST(QrSvg, SameCodeSameDrawingOtherCodeOtherDrawing) {
  EXPECT_EQ(TReceiptFormatter::QrSvg("QR-GF-1001"), TReceiptFormatter::QrSvg("QR-GF-1001"));
  EXPECT_NE(TReceiptFormatter::QrSvg("QR-GF-1001"), TReceiptFormatter::QrSvg("QR-GF-1002"));
}

}  // namespace
