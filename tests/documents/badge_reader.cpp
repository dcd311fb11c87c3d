/*
 * Recovers the texts of a badge's QR symbols from its SVG source. ParseBadge takes the drawing
 * scale and the dark rectangles out of the markup by regular expression, and DecodeBadge
 * rasterises them on a white square before scanning. The scale is a division by the parsed view
 * size, so a drawing needs a matching viewBox before it is decoded.
 */
#include "badge_reader.h"

#include <zbar.h>

#include <cmath>
#include <regex>

namespace {

constexpr int kImagePixels = 408;
constexpr int kMarginPixels = 32;

}  // namespace

TBadgeDrawing ParseBadge(const std::string& svg) {
  TBadgeDrawing drawing;
  static const std::regex view_box(R"re(viewBox="0 0 ([0-9.]+) ([0-9.]+)")re");
  // Each match overwrites the one before, so the last viewBox in the text decides; with no match
  // view_size stays 0.
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), view_box); it != std::sregex_iterator(); ++it) {
    drawing.view_size = std::stod((*it)[1]);
  }
  static const std::regex rect(
      R"re(<rect x="([0-9.]+)" y="([0-9.]+)" width="([0-9.]+)" height="([0-9.]+)" fill="#0f172a"/>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator(); ++it) {
    drawing.rects.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
  }
  return drawing;
}

std::vector<std::string> DecodeBadge(const TBadgeDrawing& drawing) {
  const double scale = kImagePixels / drawing.view_size;
  const int side = kImagePixels + 2 * kMarginPixels;
  std::vector<unsigned char> grey(static_cast<size_t>(side) * side, 0xFF);
  for (const TBadgeRect& rect : drawing.rects) {
    // Both edges are rounded, not the width, so neighbours meet without a gap. With a view size of
    // 50 the scale is 8.16: x 3, width 1 covers columns 56 to 64, and x 4 starts at 65.
    const int left = kMarginPixels + static_cast<int>(std::lround(rect.x * scale));
    const int top = kMarginPixels + static_cast<int>(std::lround(rect.y * scale));
    const int right = kMarginPixels + static_cast<int>(std::lround((rect.x + rect.width) * scale));
    const int bottom = kMarginPixels + static_cast<int>(std::lround((rect.y + rect.height) * scale));
    for (int y = top; y < bottom && y < side; ++y) {
      for (int x = left; x < right && x < side; ++x) grey[static_cast<size_t>(y) * side + x] = 0x0F;
    }
  }

  using namespace zbar;  // the C interface, which zbar.h places in its namespace for C++
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  // Switches off all symbologies first; the next call turns QR back on, so the order matters.
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  zbar_image_t* image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, side, side);
  // No cleanup handler is given, so the pixels still belong to grey, which must outlive the image.
  zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
  zbar_scan_image(scanner, image);
  std::vector<std::string> texts;
  for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol != nullptr;
       symbol = zbar_symbol_next(symbol)) {
    texts.emplace_back(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
  }
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
  return texts;
}
