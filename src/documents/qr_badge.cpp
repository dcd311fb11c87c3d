// The check-in badge: a standard QR code of the check-in code, so the desk can scan what a receipt or a
// phone shows. Drawn in whole SVG units per module, so the modules keep crisp edges in the 102-unit box.
#include <qrencode.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>

#include "documents/receipt_formatter.h"

namespace {

constexpr int kBoxUnits = 102;
// The quiet zone the QR standard asks for around the symbol, in modules.
constexpr int kQuietModules = 4;
constexpr const char* kDarkFill = "#0f172a";
constexpr const char* kWrapperOpen =
    R"(<svg width="102" height="102" viewBox="0 0 102 102" xmlns="http://www.w3.org/2000/svg" )"
    R"(style="display:block;margin:0 auto;background:#ffffff;border:1px solid #cbd5e1;border-radius:6px">)";
constexpr const char* kWrapperClose = "</svg>";

struct TQrCodeFree {
  void operator()(QRcode* symbol) const { QRcode_free(symbol); }
};
using TQrSymbol = std::unique_ptr<QRcode, TQrCodeFree>;

std::string Rect(int x, int y, int width, int height) {
  return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
         std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"" + kDarkFill + "\"/>";
}

// One rectangle per horizontal run of dark modules keeps the markup short without changing the picture.
std::string DarkModuleRuns(const QRcode& symbol, int unit, int offset) {
  std::string rects;
  const int width = symbol.width;
  for (int row = 0; row < width; ++row) {
    const unsigned char* modules = symbol.data + static_cast<size_t>(row) * width;
    int column = 0;
    while (column < width) {
      if ((modules[column] & 1) == 0) {
        ++column;
        continue;
      }
      const int run_start = column;
      while (column < width && (modules[column] & 1) != 0) ++column;
      rects += Rect(offset + run_start * unit, offset + row * unit, (column - run_start) * unit, unit);
    }
  }
  return rects;
}

std::string SymbolMarkup(const QRcode& symbol) {
  const int span = symbol.width + 2 * kQuietModules;
  const int unit = kBoxUnits / span;
  if (unit >= 1) {
    const int offset = (kBoxUnits - symbol.width * unit) / 2;
    return "<g shape-rendering=\"crispEdges\">" + DarkModuleRuns(symbol, unit, offset) + "</g>";
  }
  // Only a code far longer than any the club issues gets here: scale the module grid down to the box.
  const std::string grid = std::to_string(span);
  return "<svg width=\"102\" height=\"102\" viewBox=\"0 0 " + grid + " " + grid +
         "\" shape-rendering=\"crispEdges\">" + DarkModuleRuns(symbol, 1, kQuietModules) + "</svg>";
}

}  // namespace

std::string TReceiptFormatter::QrSvg(const std::string& code) {
  std::string symbol_markup;
  // An empty code has nothing to encode; the receipt still gets its (blank) badge box.
  if (!code.empty()) {
    // Case-sensitive, with 8-bit mode for what is not digits or upper-case letters; libqrencode picks the
    // most compact mix itself, and level M survives a creased or faded print.
    const TQrSymbol symbol(QRcode_encodeString(code.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
    if (symbol) {
      symbol_markup = SymbolMarkup(*symbol);
    } else {
      std::cerr << "documents: cannot encode the check-in code of " << code.size()
                << " bytes as a QR code: " << std::strerror(errno) << "\n";
    }
  }
  return kWrapperOpen + symbol_markup + kWrapperClose;
}
