/*
 * Escapes in a single pass over the source, so the ampersands it writes are not escaped again;
 * text already escaped gets escaped twice.
 */
#include "documents/receipt_formatter.h"

std::string TReceiptFormatter::HtmlEscape(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}
